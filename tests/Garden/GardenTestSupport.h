#pragma once
// What tests of the garden stand on: the hall's test fixture and probe kinds (registered as garden
// kinds too), a purchases file and a butterfly file written into the working folder, and the garden
// made and started ("FirstTimeLoad") with the player's progress digits.
#include "Garden/Garden.h"
#include "Garden/GardenObjectTypes.h"
#include "Hall/HallTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace gardentest {

using halltest::object;
using halltest::purchase;

// A Listener that also keeps the last message it got whole.
class Keeper : public halltest::Listener
{
public:
    using Listener::Listener;
    void AcceptMessage(const Message& message) override
    {
        last = message;
        Listener::AcceptMessage(message);
    }
    Message last;
};

// The garden's fifteen purchases: purchase i is named by the list below and shows "<name>_<k>"
// for specimens 0 to 3.
inline const std::vector<std::string>& gardenKinds()
{
    static const std::vector<std::string> names = {"Gazone", "Cage",  "Trees", "Kennel", "Fountain",
                                                   "Porch",  "Wall",  "P7",    "P8",     "P9",
                                                   "P10",    "P11",   "Phone", "Swing",  "P14"};
    return names;
}

inline std::string gardenPurchases(std::size_t count = 15)
{
    std::string text;
    for (std::size_t i = 0; i < count && i < gardenKinds().size(); ++i) {
        const std::string& kind = gardenKinds()[i];
        text += purchase(kind, {{kind + "_0"}, {kind + "_1"}, {kind + "_2"}, {kind + "_3"}});
    }
    return text;
}

// Butterfly sets named after purchases (the lawn's own and its unbought sets among them) and one
// bird set.
inline std::string butterflyFile()
{
    std::string text = "<Root><Butterfly>";
    const char* names[] = {"Gazone0", "Gazone1", "Gazone3", "Gazone7", "Gazone10", "Gazone11", "Gazone12",
                           "Gazone5", "Gazone",  "Fountain", "Porch"};
    int number = 0;
    for (const char* name : names)
        text += "<Points Number='" + std::to_string(number++) + "' name='" + name +
                "'><Point0 x='100' y='100' z='0' x2='200' y2='100' z2='0'/>"
                "<Point1 x='100' y='100' z='0' x2='200' y2='100' z2='0'/></Points>";
    text += "</Butterfly><Birds><Points Number='0' name='Fountain'><Point0 x='1' y='1' z='0' x2='2' y2='1' z2='0'/>"
            "</Points><Points Number='1' name='DestroyPorch'><Point0 x='1' y='1' z='0' x2='2' y2='1' z2='0'/></Points>"
            "</Birds></Root>";
    return text;
}

class GardenTest : public halltest::HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        for (const char* kind : {"Probe", "Listener"})
            gardenObjectKinds().Register(kind, [kind](const rapidxml::xml_node<char>& element, const std::string& name) {
                return kind == std::string("Probe") ? static_cast<GardenObject*>(new halltest::Probe(element, name))
                                                    : static_cast<GardenObject*>(new Keeper(element, name));
            });
        gameInfo.setLocalString("GardenGardenProgress", "");
        filetest::writeFile("Butterfly_Bird.xml", butterflyFile());
    }

    void TearDown() override
    {
        garden.reset();
        gameInfo.setLocalString("GardenGardenProgress", "");
        HallTest::TearDown();
    }

    void writeGarden(const std::string& objects, const std::string& purchases = gardenPurchases())
    {
        filetest::writeFile("Garden_Purchases.xml", "<Garden><Objects>" + objects + "</Objects><Purchases>" +
                                                         purchases + "</Purchases></Garden>");
    }

    // The garden made and started with the progress digits.
    Garden& makeGarden(const std::string& progress = "")
    {
        gameInfo.setLocalString("GardenGardenProgress", progress);
        garden = std::make_unique<Garden>("Garden");
        garden->AcceptMessage(Message("FirstTimeLoad"));
        return *garden;
    }

    GardenObject* in(const std::string& name) { return findSceneObject(garden->objects, name); }
    Keeper& keeper(const std::string& name) { return dynamic_cast<Keeper&>(*in(name)); }

    // One probe per specimen of every purchase, each 10 × 10 at its own place.
    static std::string probesOfAllLooks()
    {
        std::string text;
        int n = 0;
        for (const std::string& kind : gardenKinds())
            for (int k = 0; k < 4; ++k, ++n)
                text += object(kind + "_" + std::to_string(k), "Probe", 20 * n, 700, 0);
        return text;
    }

    std::unique_ptr<Garden> garden;
};

} // namespace gardentest

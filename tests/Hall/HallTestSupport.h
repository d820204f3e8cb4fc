#pragma once
// What tests of the hall stand on: the scene-object test fixture (recording device, pictures in
// memory, the message queue) with a purchases file written into the working folder, a probe object
// kind that records what the hall does to it, and the player's variables put back for every test.
#include "Characters/Dog.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Characters/LittlePeople.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Hall/Hall.h"
#include "Hall/HallObjectTypes.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestRegistry.h"
#include "Xml/Attributes.h"

#include <memory>
#include <string>
#include <vector>

namespace halltest {

// Everything probes saw, in order: "Update Name", "MouseDown Name", "IsOn Name", "Draw Name",
// "Highlight Name".
inline std::vector<std::string>& events()
{
    static std::vector<std::string> seen;
    return seen;
}

// A scene object of kind "Probe": a 10 × 10 square at its place that is under the mouse when the
// mouse is inside it, answers "IsOn" with "Yes" when its "on" attribute is "true", and records.
class Probe : public GardenObject
{
public:
    Probe(const rapidxml::xml_node<char>& node, std::string name)
        : GardenObject(node, std::move(name)), on(Xml::getBoolAttribute(&node, "on"))
    {
        activeObject = true;
    }
    void Update(float) override { events().push_back("Update " + name); }
    bool MouseDown(const IPoint&) override
    {
        events().push_back("MouseDown " + name);
        return false;
    }
    void MouseMove(const IPoint& pos) override
    {
        const IRect r = GetRect();
        underMouse = activeUnderMouse = r.x <= pos.x && pos.x < r.x + r.width && r.y <= pos.y && pos.y < r.y + r.height;
    }
    IRect GetRect() override { return IRect(static_cast<int>(x), static_cast<int>(y), 10, 10); }
    Message QueryState(const Message& query) override
    {
        if (!query.is("IsOn"))
            return Message();
        events().push_back("IsOn " + name);
        return Message(on ? "Yes" : "No");
    }
    void Draw() override { events().push_back("Draw " + name); }
    void DrawHighlighted(float) override { events().push_back("Highlight " + name); }

    bool on = false;
};

// Every message a Listener got and every reset it had, in order: "Name Publisher/Data" and
// "Name Reset appear pause".
inline std::vector<std::string>& heard()
{
    static std::vector<std::string> seen;
    return seen;
}

// A Probe of kind "Listener" that also records the messages it gets and its resets.
class Listener : public Probe
{
public:
    using Probe::Probe;
    void AcceptMessage(const Message& message) override
    {
        heard().push_back(name + " " + message.getPublisher() + "/" + message.getData());
        Probe::AcceptMessage(message);
    }
    void Reset(bool appear, float pause) override
    {
        heard().push_back(name + " Reset " + std::to_string(appear) + " " + FloatToString(pause));
        Probe::Reset(appear, pause);
    }
};

// What one listener heard, without its name.
inline std::vector<std::string> heardBy(const std::string& name)
{
    std::vector<std::string> mine;
    for (const std::string& line : heard())
        if (line.compare(0, name.size() + 1, name + " ") == 0)
            mine.push_back(line.substr(name.size() + 1));
    return mine;
}

// The shop's widgets "Shop" and "DialogList" of the layer "Shop": each records what it gets as
// "Widget Publisher/Data".
class ShopRecorder : public GUI::Widget
{
public:
    explicit ShopRecorder(const std::string& name, const TiXmlElement* element = nullptr) : GUI::Widget(name, element) {}
    void AcceptMessage(const Message& message) override
    {
        received().push_back(getName() + " " + message.getPublisher() + "/" + message.getData());
    }
    static std::vector<std::string>& received()
    {
        static std::vector<std::string> seen;
        return seen;
    }
};

inline void installShopRecorder()
{
    GUI::WidgetFactory::RegisterWidgetType("HallShopRecorder", GUI::WidgetFactory::creatorOf<ShopRecorder>());
    filetest::writeFile("shop_layers.xml", "<Layers><Layer name='Shop'><Controls><HallShopRecorder name='Shop'/>"
                                           "<HallShopRecorder name='DialogList'/></Controls></Layer></Layers>");
    Core::GUIManager::LoadLayers("shop_layers.xml");
    ShopRecorder::received().clear();
}

// The purchase kinds in their fixed order.
inline const std::vector<std::string>& kinds()
{
    static const std::vector<std::string> names = {
        "Mebel", "Kamin", "Ground", "Kennel", "Library", "TV", "Kover", "Cage", "Aquarium", "Wall",
        "Ballustrada", "Clock", "Chair", "Sculpture", "Lantern", "Dospeh", "Blinds", "Piano", "Fountain", "Tree"};
    return names;
}

// An object element.
inline std::string object(const std::string& name, const std::string& type, int x, int y, int yBound = 0,
                          const std::string& extra = "")
{
    return "<Object name=\"" + name + "\" type=\"" + type + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" yBound=\"" + std::to_string(yBound) + "\"" + extra + "/>";
}

// A "Purchase" element with one "Specimen" per list of names.
inline std::string purchase(const std::string& name, const std::vector<std::vector<std::string>>& specimens)
{
    std::string text = "<Purchase name=\"" + name + "\" buyPause=\"1.5\">";
    for (const auto& specimen : specimens) {
        text += "<Specimen>";
        for (const std::string& each : specimen)
            text += "<Object name=\"" + each + "\"/>";
        text += "</Specimen>";
    }
    return text + "</Purchase>";
}

// The twenty purchases: kind K shows "K_0", "K_1", "K_2"; "Mebel" has three pieces per look
// ("Mebel_v_p") and "Kamin" shows nothing, "Chimney_first" or "Chimney_second".
inline std::string standardPurchases()
{
    std::string text;
    for (const std::string& kind : kinds()) {
        if (kind == "Mebel") {
            std::vector<std::vector<std::string>> looks;
            for (int v = 0; v < 3; ++v)
                looks.push_back({"Mebel_" + std::to_string(v) + "_0", "Mebel_" + std::to_string(v) + "_1",
                                 "Mebel_" + std::to_string(v) + "_2"});
            text += purchase(kind, looks);
        } else if (kind == "Kamin") {
            text += purchase(kind, {{}, {"Chimney_first"}, {"Chimney_second"}});
        } else {
            text += purchase(kind, {{kind + "_0"}, {kind + "_1"}, {kind + "_2"}});
        }
    }
    return text;
}

// The hall fixture: files written into the working folder before the hall is made.
class HallTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        RegisterHallObjectType("Probe", [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new Probe(element, name));
        });
        RegisterHallObjectType("Listener", [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new Listener(element, name));
        });
        events().clear();
        heard().clear();
        gameInfo.SetScreenSaverMode(false);
        gameInfo.activePlayer().newPurchase.clear();
        for (const char* key : {"KresloState", "QuestName"})
            gameInfo.setLocalString(key, key == std::string("KresloState") ? "Normal" : "");
        gameInfo.setLocalInt("LevelAfterEndGame", 0);
        gameInfo.setLocalInt("ResetEndGameMode", 0);
        gameInfo.setBool("ScreensaverFromGame", false);
        gameInfo.SetGardenProgress(std::string(20, '0'));
        Quest::permanentItems().clear();
        textures.add("pic", 10, 10, [](int, int) { return true; });
        filetest::writeFile("Hall_Settings.xml",
                            "<Settings><LanternPoints name=\"Lantern1\"><Positions><Pos x=\"3\" y=\"4\"/></Positions>"
                            "</LanternPoints></Settings>");
        filetest::writeFile("NewPurchases.xml", "<Root><Purchases name=\"Mebel\"/><Purchases name=\"Lantern\"/></Root>");
    }

    void TearDown() override
    {
        hall.reset();
        Quest::permanentItems().clear();
        gameInfo.SetScreenSaverMode(false);
        // The estate's progress is the player's: the shop's tests after these read it.
        gameInfo.SetGardenProgress("");
        SceneObjectTest::TearDown();
    }

    void writePurchases(const std::string& objects, const std::string& purchases = standardPurchases())
    {
        filetest::writeFile("Hall_Purchases.xml",
                            "<Hall><Objects>" + objects + "</Objects><Purchases>" + purchases + "</Purchases></Hall>");
    }

    Hall& makeHall()
    {
        hall = std::make_unique<Hall>("Hall");
        return *hall;
    }

    GardenObject* find(const std::string& name) { return findSceneObject(hall->objects, name); }

    std::unique_ptr<Hall> hall;
};

} // namespace halltest

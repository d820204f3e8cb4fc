// The customers' desk ("Desk" of "ISpySettings.xml") and one face file: the input is the settings
// text, then after "\n--\n" the face that its "Face" path "face.xml" names. The desk is loaded,
// every seat takes an order of two objects, and the desk runs: time passes, the objects are
// clicked, found, delivered and paid, hints and developer keys come in.
#include "FuzzSupport.h"
#include "Levels/CustomersDesk.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

class Box : public ISpyItem
{
public:
    explicit Box(const std::string& id) { objectId = id; }
    bool HitTest(const IPoint& point) override { return point.x > 0 && point.x < 50; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [settings, face] = fuzz::splitInput(data, size);
    fuzz::writeFile("face.xml", face);
    Xml::ReadOnlyDocument document;
    document.parse(settings, "fuzz settings");
    ISpyLevelInfo info;
    info.count = 6;
    info.customer = 1;
    {
        ISpyField field;
        field.LoadSettings(document.root());
        field.setLevelInfo(&info);
        Box a("a");
        Box b("b");
        for (int i = 0; i < 3; ++i)
        {
            ISpyOrder order;
            order.name = "boxes";
            order.names = {"one box", "two boxes"};
            order.objects = {&a, &b};
            field.getPreparedOrders().push_back(order);
        }
        levelState = LevelPlaying;
        field.getDesk().AcceptMessage(Message("StartDesk", 0));
        gameInfo.setLocalInt("HintsCount", 3);
        field.AcceptMessage(Message("Hint"));
        for (int frame = 0; frame < 40; ++frame)
        {
            field.Update(0.25f);
            field.getDesk().Click(IPoint(20, 20));
            field.getDesk().MouseMove(IPoint(frame, frame));
            if (frame % 10 == 5)
            {
                field.AcceptMessage(Message("OnEndFlyItem", "a"));
                field.AcceptMessage(Message("OnEndFlyItem", "b"));
            }
        }
        field.getDesk().Draw();
        field.getDesk().DrawCustomerPass();
    }
    resetLevelGlobals();
    return 0;
}

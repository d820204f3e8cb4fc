// The scene editor on the garden and the hall: the hover by the smallest rectangle, dragging and
// Escape, the arrows, the B key and the digits, cycling with Page Up and Page Down, and the right
// press that writes the purchases file into the developer data folder only.
#include "Core/App/InputState.h"
#include "Estate/SceneEditor.h"
#include "Garden/GardenTestSupport.h"
#include "Levels/LevelTestSupport.h"
#include "Platform/KeyCodes.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using gardentest::object;
using gardentest::purchase;

// A scene object of kind "Box": a rectangle at its place of the element's "w" × "h".
class Box : public GardenObject
{
public:
    Box(const rapidxml::xml_node<char>& node, std::string name)
        : GardenObject(node, std::move(name)), w(Xml::getIntAttribute(&node, "w")), h(Xml::getIntAttribute(&node, "h"))
    {
    }
    // Computed from the current place at each call, so the rectangle follows an object that is
    // dragged or nudged. Fractions are cut towards zero.
    IRect GetRect() override { return IRect(static_cast<int>(x), static_cast<int>(y), w, h); }
    int w;
    int h;
};

// The extra text is pasted in as it is after the height, so it must begin with a space and hold
// whole attributes, as " foreign=\"kept\"" does.
std::string box(const std::string& name, int x, int y, int w, int h, const std::string& extra = "")
{
    return object(name, "Box", x, y, 0, " w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\"" + extra);
}

// Codes travel as decimal text. Keys are negated to keep them apart from typed characters: the B
// key is "-66", while a typed "B" would be "66".
std::string key(int code) { return std::to_string(code); }
const std::string kLeft = key(-Platform::VirtualKey::Left);
const std::string kRight = key(-Platform::VirtualKey::Right);
const std::string kUp = key(-Platform::VirtualKey::Up);
const std::string kDown = key(-Platform::VirtualKey::Down);
const std::string kPageUp = key(-Platform::VirtualKey::Prior);
const std::string kPageDown = key(-Platform::VirtualKey::Next);
const std::string kEscape = key(-Platform::VirtualKey::Escape);
const std::string kB = key(-'B');

class SceneEditorTest : public gardentest::GardenTest
{
protected:
    void SetUp() override
    {
        GardenTest::SetUp();
        // The cast fixes the lambda's return type to the base class, so the one factory can be
        // registered for the garden and for the hall. It must be registered before a scene is
        // made, since the scene's XML names the type "Box".
        const auto makeBox = [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new Box(element, name));
        };
        gardenObjectKinds().Register("Box", makeBox);
        RegisterHallObjectType("Box", makeBox);
        // The key and button state is global. It is cleared before and after each test, so a Shift
        // or a right button left down by a test that stopped early does not reach the next one.
        Core::InputState::reset();
        gameInfo.setBool("DevMode", true);
    }
    void TearDown() override
    {
        Core::InputState::reset();
        gameInfo.setBool("DevMode", false);
        GardenTest::TearDown();
    }

    // The garden with the editor on in object editing, every object drawn.
    Garden& editedGarden(const std::string& objects, const std::string& purchases = "")
    {
        writeGarden(objects, purchases);
        Garden& scene = makeGarden();
        for (const auto& entry : scene.objects)
            entry.second->SetDrawn(true);
        // One press of "e" takes a newly made garden straight to mode 2, the object editing the
        // tests below rely on.
        press(scene, "e");
        EXPECT_EQ(scene.editorMode, 2);
        return scene;
    }

    // One character is typed; anything longer is a negated virtual-key code.
    static void press(GUI::Widget& scene, const std::string& typedOrCode)
    {
        // The length decides: "5" is sent as its character code 53, while "-66" is already a code
        // and goes through untouched.
        scene.AcceptMessage(Message("KeyPress", typedOrCode.size() == 1 ? key(typedOrCode[0]) : typedOrCode));
    }

    // Changes only the global key state and sends no message. A test must let the key up again, or
    // its next arrow would still count as shifted.
    static void shift(bool down) { Core::InputState::setKeyDown(Platform::VirtualKey::Shift, down); }
};

TEST_F(SceneEditorTest, TheSmallestRectangleUnderTheMouseIsPickedAndDraggedBackWithEscape)
{
    // The areas are 480000 for the lawn, 1500 for the bench and 25 for the hidden box. At (120,
    // 110) both the lawn and the bench lie under the mouse, and the bench wins by its smaller
    // area.
    Garden& scene = editedGarden(box("Lawn", 0, 0, 800, 600) + box("Bench", 100, 100, 50, 30) +
                                 box("Hidden", 90, 90, 5, 5));
    in("Hidden")->SetDrawn(false);
    scene.MouseMove(IPoint(92, 92));   // only the undrawn object is smaller here
    EXPECT_EQ(scene.editorHover, in("Lawn"));
    scene.MouseMove(IPoint(120, 110));
    EXPECT_EQ(scene.editorHover, in("Bench"));

    // The drag runs from (120, 110) to (130, 105), an offset of 10 and -5, which takes the bench
    // from (100, 100) to (110, 95). The lawn under the same point must not move along.
    scene.MouseDown(IPoint(120, 110));
    ASSERT_EQ(scene.editorSelection, std::vector<GardenObject*> {in("Bench")});
    scene.MouseMove(IPoint(130, 105));
    scene.MouseUp(IPoint(130, 105));
    EXPECT_EQ(in("Bench")->x, 110.0f);
    EXPECT_EQ(in("Bench")->y, 95.0f);
    EXPECT_EQ(in("Lawn")->x, 0.0f);
    // Nudged three units more, then Escape: back where the press found it.
    shift(true);
    for (int i = 0; i < 3; ++i)
        press(scene, kRight);
    shift(false);
    EXPECT_EQ(in("Bench")->x, 113.0f);
    // Escape undoes the nudges together with the drag, even though the mouse button is already up:
    // 113 goes back to 100, not to the 110 where the drag ended.
    press(scene, kEscape);
    EXPECT_EQ(in("Bench")->x, 100.0f);
    EXPECT_EQ(in("Bench")->y, 100.0f);

    // Beside the bench the background is picked; a press on nothing empties the selection.
    scene.MouseMove(IPoint(500, 400));
    scene.MouseDown(IPoint(500, 400));
    EXPECT_EQ(scene.editorSelection, std::vector<GardenObject*> {in("Lawn")});
    scene.MouseUp(IPoint(500, 400));
    scene.MouseMove(IPoint(900, 700));
    // The lawn ends at 800 by 600, so nothing lies under this point and the earlier selection of
    // the lawn is dropped.
    scene.MouseDown(IPoint(900, 700));
    EXPECT_TRUE(scene.editorSelection.empty());
}

TEST_F(SceneEditorTest, ArrowsChangeTheDepthOrMoveAndBTogglesTheBackground)
{
    struct Case
    {
        std::string key;
        bool shift;
        float x, y, yBound;
    };
    // Without Shift the place stays and only the depth changes, by 1 for up and down and by 16 for
    // left and right. With Shift the depth stays and the object moves one unit; up adds to y.
    const Case cases[] = {
        {kUp, false, 10, 20, 1},     {kDown, false, 10, 20, -1},  {kLeft, false, 10, 20, -16},
        {kRight, false, 10, 20, 16}, {kUp, true, 10, 21, 0},      {kDown, true, 10, 19, 0},
        {kLeft, true, 9, 20, 0},     {kRight, true, 11, 20, 0},
    };
    Garden& scene = editedGarden(box("Bench", 10, 20, 5, 5));
    GardenObject& bench = *in("Bench");
    for (const Case& c : cases) {
        // Every case starts from the same place and depth, so the expected values are absolute and
        // no case depends on the one before.
        bench.x = 10;
        bench.y = 20;
        bench.yBound = 0;
        scene.editorSelection = {&bench};
        shift(c.shift);
        press(scene, c.key);
        shift(false);
        EXPECT_EQ(bench.x, c.x) << c.key << " shift " << c.shift;
        EXPECT_EQ(bench.y, c.y) << c.key << " shift " << c.shift;
        EXPECT_EQ(bench.yBound, c.yBound) << c.key << " shift " << c.shift;
    }
    // The bench is still selected from the last case above. A depth of 1000 marks the background
    // and goes to 0; other depths go to 1000, and 999 shows that being close does not count as
    // background.
    for (const auto& [before, after] : {std::pair {1000.0f, 0.0f}, {999.0f, 1000.0f}, {0.0f, 1000.0f}}) {
        bench.yBound = before;
        press(scene, kB);
        EXPECT_EQ(bench.yBound, after) << before;
    }
}

TEST_F(SceneEditorTest, DigitsSetTheStateOfTheSelectedObjectsPurchaseClamped)
{
    // Each inner list holds the objects of one state, so "Swing" has the states 0 to 2. The third
    // names an object this garden lacks, and it still counts towards the upper limit.
    Garden& scene = editedGarden(box("Swing_0", 0, 0, 5, 5) + box("Swing_1", 0, 0, 5, 5) + box("Other", 0, 0, 5, 5),
                                 purchase("Swing", {{"Swing_0"}, {"Swing_1"}, {"Swing_2"}}) +
                                     purchase("Pond", {{"Other"}, {"Other"}}));
    press(scene, "5");   // nothing selected: nothing changes
    EXPECT_EQ(scene.purchases[0].state, 0);
    scene.editorSelection = {in("Swing_1")};
    // The selected object leads to the purchase that lists it, here the first. The digit 5 is cut
    // to the last state, 2, and the pond's state is left alone.
    press(scene, "5");
    EXPECT_EQ(scene.purchases[0].state, 2);
    EXPECT_EQ(scene.purchases[1].state, 0);
    press(scene, "9");
    EXPECT_EQ(scene.purchases[0].state, 2);
    press(scene, "0");
    EXPECT_EQ(scene.purchases[0].state, 0);
}

TEST_F(SceneEditorTest, PageUpAndDownCycleInPreOrderOverDrawnObjects)
{
    // The scene's pre-order is A, a1, a2, B, C, c1. Page Up goes forward through it and Page Down
    // backward, with both ends joined.
    const std::string children = "<Children><Child name=\"a1\" type=\"Box\" w=\"1\" h=\"1\"/>"
                                 "<Child name=\"a2\" type=\"Box\" w=\"1\" h=\"1\"/></Children>";
    const std::string lastChild = "<Children><Child name=\"c1\" type=\"Box\" w=\"1\" h=\"1\"/></Children>";
    writeGarden("<Object name=\"A\" type=\"Box\" w=\"1\" h=\"1\">" + children + "</Object>" + box("B", 0, 0, 1, 1) +
                "<Object name=\"C\" type=\"Box\" w=\"1\" h=\"1\">" + lastChild + "</Object>");
    Garden& scene = makeGarden();
    for (const auto& entry : scene.objects)
        entry.second->SetDrawn(true);
    press(scene, "e");
    GardenObject* a = in("A");
    GardenObject* c = in("C");
    // A fatal check, because the lines below index both children.
    ASSERT_EQ(a->GetChildren().size(), 2u);
    GardenObject* a1 = a->GetChildren()[0];
    GardenObject* a2 = a->GetChildren()[1];
    GardenObject* c1 = c->GetChildren()[0];
    // Starts each step from a selection of exactly one object, so the steps do not build on each
    // other.
    const auto step = [&](GardenObject* from, const std::string& key) {
        scene.editorSelection = {from};
        press(scene, key);
        return scene.editorSelection.front();
    };
    EXPECT_EQ(step(c1, kPageUp), a);    // wraps from the last child of the last object
    EXPECT_EQ(step(a, kPageUp), a1);
    EXPECT_EQ(step(a2, kPageUp), in("B"));
    EXPECT_EQ(step(a, kPageDown), c1);  // wraps to the last object's last child
    EXPECT_EQ(step(a1, kPageDown), a);
    // Going back from B lands on A's last child, not on A itself.
    EXPECT_EQ(step(in("B"), kPageDown), a2);
    in("B")->SetDrawn(false);
    EXPECT_EQ(step(a2, kPageUp), c);    // not drawn: skipped
    for (const auto& entry : scene.objects)
        entry.second->SetDrawn(false);
    // With no drawn object to stop at, the search must still end after going round, and it must
    // not empty the selection, since step reads its front.
    EXPECT_EQ(step(a2, kPageUp), a2);   // nothing drawn: the selection stays
}

TEST_F(SceneEditorTest, ARightPressWritesTheHallIntoTheDeveloperFolderKeepingForeignAttributes)
{
    leveltest::DevFolder dev;
    // Capturing starts before the hall is made, so messages from loading and from saving are both
    // counted.
    filetest::LogCapture log("scene_editor_log.txt");
    // The three objects check different things: Bench carries an attribute the editor does not
    // know, Lamp belongs to the second state, and Lamp2 has a type that is not registered, so its
    // element has to survive the save without an object behind it.
    writePurchases(box("Bench", 10, 20, 5, 5, " foreign=\"kept\"") + box("Lamp", 50, 50, 5, 5) +
                       "<Object name=\"Lamp2\" type=\"NoSuchKind\" x=\"1\"/>",
                   purchase("Mebel", {{"Bench"}, {"Lamp"}}));
    // The text is taken before the save, to show afterwards that the file the hall was loaded from
    // has not changed.
    const std::string shipped = filetest::readFile("Hall_Purchases.xml");
    Hall& scene = makeHall();
    press(scene, "e");
    ASSERT_EQ(scene.editorMode, 2);
    find("Bench")->x = 77.0f;
    // The button state has to be set before MouseDown, which receives only a point and cannot tell
    // the buttons apart by itself.
    Core::InputState::rightPressed();   // no screen: only the button state
    EXPECT_FALSE(scene.MouseDown(IPoint(0, 0)));
    Core::InputState::rightReleased();

    const std::string saved = dev.path + "/Hall_Purchases.xml";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(filetest::readFile("Hall_Purchases.xml"), shipped);
    Xml::TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(saved));
    // The first object element is Bench. Its new place is written as "77", without decimals.
    TiXmlElement* bench = document.RootElement()->FirstChildElement("Objects")->FirstChildElement("Object");
    EXPECT_STREQ(bench->Attribute("x"), "77");
    EXPECT_STREQ(bench->Attribute("foreign"), "kept");
    EXPECT_EQ(log.count("Not find object name= \"Lamp2\""), 1u);
    // The third element, Lamp2, is still there with its unknown type, and the order of the objects
    // is kept.
    EXPECT_STREQ(bench->NextSiblingElement("Object")->NextSiblingElement("Object")->Attribute("type"), "NoSuchKind");
    TiXmlElement* look = document.RootElement()->FirstChildElement("Purchases")->FirstChildElement("Purchase");
    EXPECT_STREQ(look->Attribute("name"), "Mebel");
    EXPECT_STREQ(look->FirstChildElement("Specimen")->NextSiblingElement("Specimen")->FirstChildElement("Object")->Attribute("name"),
                 "Lamp");

    // The reload reads the developer's copy.
    find("Bench")->x = 1.0f;
    // The three possible values tell the outcomes apart: 1 would mean no reload, 10 a reload of
    // the shipped file, and 77 the saved copy. The bench is looked up by name again afterwards, so
    // no pointer is carried across the reload.
    scene.AcceptMessage(Message("KeyPress", key('u')));
    EXPECT_EQ(find("Bench")->x, 77.0f);

    // A target that cannot be written (a folder where the temporary file goes) is reported, and the
    // saved file stays as it was.
    const std::string before = filetest::readFile(saved);
    // A folder already bearing the temporary file's name keeps a file of that name from being
    // opened for writing.
    std::filesystem::create_directory(saved + ".tmp");
    // A new value, so that a save which went through after all would change the file's text.
    find("Bench")->x = 5.0f;
    Core::InputState::rightPressed();
    scene.MouseDown(IPoint(0, 0));
    Core::InputState::rightReleased();
    EXPECT_EQ(filetest::readFile(saved), before);
    EXPECT_EQ(log.count("was not written into the developer data folder"), 1u);
}

TEST_F(SceneEditorTest, WithoutDevModeTheEditorWritesNothing)
{
    leveltest::DevFolder dev;
    writePurchases(box("Bench", 10, 20, 5, 5), purchase("Mebel", {{"Bench"}}));
    const std::string shipped = filetest::readFile("Hall_Purchases.xml");
    Hall& scene = makeHall();
    // Switched off only after the hall is made, so that the save alone meets the missing mode.
    gameInfo.setBool("DevMode", false);
    // The mode is set directly and the save called directly, without the key and the mouse. The
    // refusal must therefore come from the save itself, not from the editor failing to open.
    scene.editorMode = 2;
    find("Bench")->x = 3.0f;
    scene.SavePurchasesXml();
    // The developer folder does exist here, so a missing file cannot be put down to a missing
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dev.path + "/Hall_Purchases.xml"));
    EXPECT_EQ(filetest::readFile("Hall_Purchases.xml"), shipped);
}

} // namespace

// The widget base: hit tests, press/release/move dispatch through the tree, dragging within the
// screen, the cursor feedback, copies that share children, reading the common XML, and the factory.
#include "Core/Screens/Cursor.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using screentest::journal;
using screentest::Probe;

namespace {

// Render::device and the widget cursor are globals, so each test points them at members of its own
// fixture and TearDown takes them out again. The journal is shared by all probes and is emptied in
// SetUp; the tests then compare its whole content.
class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal().clear();
        // Kept so that TearDown can put it back; the global would otherwise go on pointing at a
        // device that dies with the fixture.
        savedDevice = Render::device;
        Render::device = &device;
        GUI::Widget::setCursor(&cursor);
    }
    void TearDown() override
    {
        GUI::Widget::setCursor(nullptr);
        Render::device = savedDevice;
    }

    // The drag limits in DraggingKeepsAtMostHalfTheWidgetOffTheScreen are worked out from this 800
    // × 600 size, so changing it changes the expected positions there.
    Render::RecordingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* savedDevice = nullptr;
    Core::Cursor cursor;
};

// The caller owns the returned probe. Children in these tests are made with plain new instead,
// because the widget they are added to takes over deleting them.
std::unique_ptr<Probe> probeAt(const std::string& name, const IRect& rect)
{
    auto widget = std::make_unique<Probe>(name);
    widget->setRect(rect);
    return widget;
}

TEST_F(WidgetTest, HitTestIncludesBothEdgesAndHonoursTheInset)
{
    auto widget = probeAt("w", IRect(10, 20, 100, 40));
    struct Case
    {
        int inset;
        IPoint point;
        bool hits;
    };
    // The rectangle spans x 10 to 110 and y 20 to 60 with both ends included, so 110 hits and 111
    // misses. An inset of 16 shrinks x to 26 to 94 and y to 36 to 44, so 94 hits and 95 misses.
    const Case cases[] = {
        {0, {10, 20}, true},   {0, {110, 60}, true},  {0, {111, 60}, false}, {0, {50, 61}, false},
        {16, {26, 40}, true},  {16, {94, 40}, true},  {16, {25, 40}, false}, {16, {95, 40}, false},
    };
    for (const Case& c : cases)
    {
        widget->setInset(c.inset);
        EXPECT_EQ(widget->HitTest(c.point), c.hits) << "inset " << c.inset << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(WidgetTest, ChildTakesThePressBeforeItsParentAndPointsAreLocal)
{
    auto parent = probeAt("parent", IRect(100, 100, 200, 200));
    Probe* child = new Probe("child");
    child->setRect(IRect(10, 10, 50, 50));
    parent->AddChild(child);

    // The child's rectangle covers 10 to 60 in the parent's coordinates, so (20, 20) lies in it.
    // The child takes the press, and the parent's own handler is not reached.
    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(120, 120))); // (20, 20) in the parent
    EXPECT_EQ(journal(), std::vector<std::string>{"down child taken"});
    EXPECT_TRUE(child->isPressed());
    EXPECT_FALSE(parent->isPressed());

    journal().clear();
    // This is (150, 150) in the parent, outside the child's 10 to 60. The child is still asked
    // first and journals the refusal, then the parent takes the press.
    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(250, 250))); // misses the child
    EXPECT_EQ(journal(), (std::vector<std::string>{"down child", "down parent taken"}));

    journal().clear();
    // A release goes to child and parent alike, whichever of them took the press.
    parent->DispatchMouseUp(IPoint(250, 250));
    EXPECT_EQ(journal(), (std::vector<std::string>{"up child", "up parent"}));
    // 250 - 100 = 150: the child receives points in its parent's coordinates, without its own (10,
    // 10) taken off.
    EXPECT_EQ(child->lastMove, IPoint(150, 150));
}

TEST_F(WidgetTest, HiddenWidgetTakesNoInputButStillUpdates)
{
    auto parent = probeAt("parent", IRect(0, 0, 100, 100));
    Probe* child = new Probe("child");
    child->setRect(IRect(0, 0, 10, 10));
    parent->AddChild(child);
    // Hiding the parent alone silences the child too, although (5, 5) lies inside both rectangles.
    parent->setVisible(false);

    EXPECT_FALSE(parent->DispatchMouseDown(IPoint(5, 5)));
    parent->DispatchMouseUp(IPoint(5, 5));
    parent->DispatchMouseWheel(1);
    parent->Render();
    EXPECT_TRUE(journal().empty());

    // Updating ignores visibility and runs the parent before its children.
    parent->UpdateAll(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"update parent", "update child"}));
}

TEST_F(WidgetTest, StaticWidgetNeverTakesPressesButItsChildrenDo)
{
    auto parent = probeAt("parent", IRect(0, 0, 100, 100));
    parent->setStatic(true);
    Probe* child = new Probe("child");
    child->setRect(IRect(0, 0, 10, 10));
    parent->AddChild(child);

    // (50, 50) is on the parent but outside the child's 0 to 10, so nobody takes it; (5, 5) on the
    // next line reaches the child.
    EXPECT_FALSE(parent->DispatchMouseDown(IPoint(50, 50)));
    EXPECT_TRUE(parent->DispatchMouseDown(IPoint(5, 5)));
    // A static widget does not light up the cursor either, even with the pointer over it.
    parent->MouseMove(IPoint(50, 50));
    EXPECT_FALSE(cursor.IsActive());
}

TEST_F(WidgetTest, DraggingKeepsAtMostHalfTheWidgetOffTheScreen)
{
    struct Case
    {
        IPoint to;
        IPoint expected;
    };
    // A 100 × 40 widget at (300, 300) pressed at (310, 310); the screen is 800 × 600.
    const Case cases[] = {
        {{410, 210}, {400, 200}},
        {{5000, 310}, {750, 300}},
        {{-5000, 310}, {-50, 300}},
        {{310, 5000}, {300, 580}},
        {{310, -5000}, {300, -20}},
    };
    for (const Case& c : cases)
    {
        // Each case needs a fresh widget, since a drag changes the position and, at a screen edge,
        // the remembered press point as well.
        auto widget = probeAt("w", IRect(300, 300, 100, 40));
        ASSERT_TRUE(widget->MouseDown(IPoint(310, 310)));
        // The widget moves by the pointer's distance from the press: (410, 210) is (+100, -100),
        // giving (400, 200). Half the size may leave the screen, so x stays within -50 to 800 - 50
        // = 750 and y within -20 to 600 - 20 = 580.
        widget->MouseMove(c.to);
        EXPECT_EQ(widget->getPosition(), c.expected) << c.to.x << "," << c.to.y;
        // Position and rectangle are read separately and must agree after a move, with the size
        // unchanged.
        EXPECT_EQ(widget->getRect(), IRect(c.expected.x, c.expected.y, 100, 40));
    }

    // After hitting the edge the press is taken again from there: moving back moves at once.
    auto widget = probeAt("w", IRect(300, 300, 100, 40));
    widget->MouseDown(IPoint(310, 310));
    widget->MouseMove(IPoint(5000, 310));
    // Measured from the first press at 310, this point would still be far beyond the edge and x
    // would stay at 750. Measured from 5000 it is 10 to the left, giving 740.
    widget->MouseMove(IPoint(4990, 310));
    EXPECT_EQ(widget->getPosition(), IPoint(740, 300));

    // Frozen widgets and released widgets stay where they are.
    auto frozen = probeAt("f", IRect(300, 300, 100, 40));
    frozen->setFreeze(true);
    frozen->MouseDown(IPoint(310, 310));
    frozen->MouseMove(IPoint(410, 410));
    EXPECT_EQ(frozen->getPosition(), IPoint(300, 300));
    auto released = probeAt("r", IRect(300, 300, 100, 40));
    released->MouseDown(IPoint(310, 310));
    released->MouseUp(IPoint(310, 310));
    released->MouseMove(IPoint(410, 410));
    EXPECT_EQ(released->getPosition(), IPoint(300, 300));
}

TEST_F(WidgetTest, CursorShowsActiveOverAndPressedOnAClickableWidget)
{
    auto widget = probeAt("w", IRect(0, 0, 100, 100));
    // Frozen, so that the press below does not drag the widget along and the later move to (500,
    // 500) really ends outside it.
    widget->setFreeze(true);
    widget->MouseMove(IPoint(50, 50));
    EXPECT_TRUE(cursor.IsActive());
    EXPECT_TRUE(cursor.IsHighlighted());

    widget->MouseDown(IPoint(50, 50));
    EXPECT_TRUE(cursor.isPressed());

    cursor.SetNormal(); // the main loop, for the next window message
    // The widget is still pressed here, yet the highlight stays off because the pointer is
    // outside.
    widget->MouseMove(IPoint(500, 500));
    EXPECT_FALSE(cursor.IsHighlighted());

    // Without mouseActive the cursor lights up only while the widget is pressed.
    auto quiet = probeAt("q", IRect(0, 0, 100, 100));
    quiet->setMouseActive(false);
    quiet->MouseMove(IPoint(50, 50));
    EXPECT_FALSE(cursor.IsActive());
    quiet->MouseDown(IPoint(50, 50));
    // Frozen after the press so that the following move tests the cursor and not dragging.
    quiet->setFreeze(true);
    quiet->MouseMove(IPoint(50, 50));
    EXPECT_TRUE(cursor.IsActive());
}

TEST_F(WidgetTest, CopySharesChildrenAndDeletesEachOnce)
{
    auto original = std::make_unique<Probe>("original");
    Probe* child = new Probe("child");
    original->AddChild(child);
    // The copy holds the same child pointer and hands out the same effects object; nothing below
    // the widget is cloned.
    auto copy = std::make_unique<Probe>(*original);
    EXPECT_EQ(copy->getChild("child"), child);
    EXPECT_EQ(&copy->getEffects(), &original->getEffects());

    // The original goes first to show that the child outlives it for as long as the copy still
    // holds it.
    original.reset();
    EXPECT_EQ(child->getParent(), nullptr); // no pointer back at the deleted original
    EXPECT_EQ(copy->getChild("child"), child);
    copy.reset(); // the child goes now, once (the sanitizer build would catch a second delete)
}

TEST_F(WidgetTest, GetChildSearchesDirectChildrenOnly)
{
    Probe parent("parent");
    Probe* child = new Probe("child");
    parent.AddChild(child);
    // The grandchild can be found through its own parent, as the last check does, but not from the
    // top widget.
    child->AddChild(new Probe("grandchild"));
    EXPECT_EQ(parent.getChild("child"), child);
    EXPECT_EQ(parent.getChild("grandchild"), nullptr);
    EXPECT_EQ(parent.getChild("missing"), nullptr);
    EXPECT_EQ(child->getChild("grandchild")->getParentOffset(), IPoint(0, 0));
}

TEST_F(WidgetTest, RenderDrawsOwnThenChildrenInOwnCoordinatesWithTheColourMultipliedIn)
{
    auto parent = probeAt("parent", IRect(30, 40, 100, 100));
    // Alpha 128 is 0x80, the top byte of the recorded colour. Multiplied with the child's opaque
    // 255, 0, 255 it gives 0x80FF00FF.
    parent->setColor(Color(255, 255, 255, 128));
    Probe* child = new Probe("child");
    child->setColor(Color(255, 0, 255, 255));
    parent->AddChild(child);
    // Starts the recording here, so that the full list compared below holds just the calls of this
    // Render.
    device.clearCalls();
    parent->Render();
    EXPECT_EQ(journal(), (std::vector<std::string>{"draw parent", "draw child"}));
    // After the child the parent's colour is set again, and the last call returns to opaque white,
    // so neither tint leaks into what is drawn next. Each PushMatrix has its PopMatrix, and a
    // child at (0, 0) is translated all the same.
    EXPECT_EQ(device.callTexts(),
              (std::vector<std::string>{"SetColor(0x80FFFFFF)", "PushMatrix()", "Translate(30, 40, 0)",
                                        "SetColor(0x80FF00FF)", "PushMatrix()", "Translate(0, 0, 0)", "PopMatrix()",
                                        "SetColor(0x80FFFFFF)", "PopMatrix()", "SetColor(0xFFFFFFFF)"}));
}

TEST_F(WidgetTest, CommonXmlReadsFlagsAndPosition)
{
    struct Case
    {
        const char* xml;
        bool visible;
        IRect rect;
    };
    // A missing visible attribute means visible, and '1' is accepted, but 'yes' reads as false.
    // Numbers left out of the position element, or the whole element, read as 0.
    const Case cases[] = {
        {"<Probe name='a'><position x='5' y='6' width='70' height='80'/></Probe>", true, {5, 6, 70, 80}},
        {"<Probe name='a' visible='yes'><position x='5'/></Probe>", false, {5, 0, 0, 0}},
        {"<Probe name='a' visible='1'/>", true, {0, 0, 0, 0}},
        {"<Probe name='a' visible='false'/>", false, {0, 0, 0, 0}},
    };
    // The factory finds a creator by element name, so the probe type has to be registered before
    // Create is called.
    screentest::registerProbe();
    for (const Case& c : cases)
    {
        Xml::TiXmlDocument document;
        document.Parse(c.xml);
        std::unique_ptr<GUI::Widget> widget(GUI::WidgetFactory::Create(document.RootElement()));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getName(), "a");
        EXPECT_EQ(widget->isVisible(), c.visible) << c.xml;
        EXPECT_EQ(widget->getRect(), c.rect) << c.xml;
        EXPECT_EQ(widget->getPosition(), IPoint(c.rect.x, c.rect.y));
    }
}

// Coordinates are checked where the position element is read: one beyond the coordinate range is
// logged and reads as 0 (a size keeps its own), so point - position never overflows on a mouse move.
TEST_F(WidgetTest, OutOfRangePositionsAreLoggedAndRefused)
{
    filetest::TempWorkingFolder folder;
    // Declared after the folder because its file lies inside it; being destroyed in reverse order,
    // the capture ends before the folder does.
    filetest::LogCapture log(folder.path() / "log.html");
    screentest::registerProbe();
    Xml::TiXmlDocument document;
    document.Parse("<Probe name='a'><position x='-2147483648' y='7' width='2147483647' height='9'/></Probe>");
    std::unique_ptr<GUI::Widget> widget(GUI::WidgetFactory::Create(document.RootElement()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getRect(), IRect(0, 7, 0, 9));
    // One entry for x and one for width; y and height are in range and are kept.
    EXPECT_EQ(log.count("is out of range"), 2u);
    // With the refused x this would compute 5 + 2147483648, which does not fit in an int; the
    // stored 0 gives 5.
    widget->MouseMove(IPoint(5, 5));
}

TEST_F(WidgetTest, FactoryFirstRegistrationWinsAndNamesAreCaseSensitive)
{
    struct Other : GUI::Widget
    {
        using GUI::Widget::Widget;
    };
    // The registry lives as long as the process: a name of this run's own, so a repeated run
    // registers a name that is new again.
    static int runs = 0;
    // The first run gives "FactoryProbe1", a repeat in the same process "FactoryProbe2".
    const std::string type = "FactoryProbe" + std::to_string(++runs);
    EXPECT_TRUE(GUI::WidgetFactory::RegisterWidgetType(type, GUI::WidgetFactory::creatorOf<Probe>()));
    EXPECT_FALSE(GUI::WidgetFactory::RegisterWidgetType(type, GUI::WidgetFactory::creatorOf<Other>()));

    Xml::TiXmlDocument document;
    // substr(7) cuts off "Factory", so the second element becomes "factoryProbe1" and differs from
    // the registered name just in the case of its first letter.
    document.Parse(("<root><" + type + "/><factory" + type.substr(7) + " name='x'/></root>").c_str());
    const TiXmlElement* first = document.RootElement()->FirstChildElement();
    std::unique_ptr<GUI::Widget> made(GUI::WidgetFactory::Create(first));
    // A Probe and not an Other: the refused second registration left the first creator in place.
    ASSERT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    EXPECT_EQ(made->getName(), "");
    // An unregistered name gives null, not a plain widget.
    EXPECT_EQ(GUI::WidgetFactory::Create(first->NextSiblingElement()), nullptr);
}

} // namespace

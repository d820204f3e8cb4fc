// The text list: selection, scrolling steps, script commands with bad indexes, presses on lines.
#include "Core/App/ControllerManager.h"
#include "GUI/Lists/ActiveTextListItemController.h"
#include "GUI/Lists/TextList.h"
#include "Support/WidgetTestSupport.h"

using widgettest::make;
using widgettest::takeMessages;

namespace {

class TextListTest : public widgettest::WidgetFixture
{
protected:
    void TearDown() override
    {
        Core::controllerManager.clear();
        WidgetFixture::TearDown();
    }

    // Five items, three lines of 20 from y 200 down, 100 wide around x 400.
    std::unique_ptr<GUI::TextList> list(int count = 5)
    {
        std::string items;
        for (int i = 1; i <= count; ++i)
            items += "<item>item" + std::to_string(i) + "</item>";
        return make<GUI::TextList>("<ListBox name='l' width='100' step='20' numOfItems='3'><position x='400' y='200'/>"
                                   "<items>"
                                   + items + "<item/></items></ListBox>");
    }

    // Runs the controllers for the seconds given, in frames of 1/50 s.
    static void run(float seconds)
    {
        Core::controllerManager.flushPending();
        for (float t = 0.0f; t < seconds; t += 0.02f)
        {
            Core::controllerManager.Update(0.02f);
            Core::controllerManager.flushPending();
        }
    }
};

std::string current(GUI::TextList& l) { return l.QueryState(Message("CurrentItem")).getData(); }
int currentIndex(GUI::TextList& l) { return l.QueryState(Message("CurrentIndex")).getIntegerParam(); }

TEST_F(TextListTest, SetSelectsAnItemAsTheBottomLineOrFromTheTop)
{
    struct Case
    {
        std::string item;
        int first;
        int index;
    };
    const Case cases[] = {{"item5", 2, 2}, {"item2", 0, 1}, {"item3", 0, 2}, {"nothing", 0, 0}};
    for (const Case& c : cases)
    {
        auto l = list();
        l->AcceptMessage(Message("Set", c.item));
        EXPECT_EQ(l->getFirst(), c.first) << c.item;
        EXPECT_EQ(l->getCurrentIndex(), c.index) << c.item;
    }
    EXPECT_NE(GUI::ActiveTextListItemController::instance(), nullptr); // "Set" starts the glow
    auto l = list();
    EXPECT_EQ(l->getItems().size(), 5u); // the empty item was skipped
    l->AcceptMessage(Message("Set", "item4"));
    EXPECT_EQ(current(*l), "item4");
    EXPECT_EQ(currentIndex(*l), 3);
}

TEST_F(TextListTest, ScrollDownSlidesOneLineAndIgnoresScrollsMeanwhile)
{
    auto l = list();
    l->AcceptMessage(Message("ScrollDown"));
    EXPECT_TRUE(l->isScrolling());
    l->AcceptMessage(Message("ScrollDown")); // ignored during the slide
    run(0.1f);
    EXPECT_GT(l->getScrollOffset(), 0);
    EXPECT_GT(l->getScrollAlpha(), 0);
    run(0.2f);
    EXPECT_FALSE(l->isScrolling());
    EXPECT_EQ(l->getFirst(), 1);
    EXPECT_EQ(l->getScrollOffset(), 0);

    l->AcceptMessage(Message("ScrollDown"));
    run(0.3f);
    EXPECT_EQ(l->getFirst(), 2);
    l->AcceptMessage(Message("ScrollDown")); // at the end: nothing
    EXPECT_FALSE(l->isScrolling());

    // Up again keeps the same item current.
    const std::string before = current(*l);
    l->AcceptMessage(Message("ScrollUp"));
    run(0.1f);
    EXPECT_LT(l->getScrollOffset(), 0);
    run(0.2f);
    EXPECT_EQ(l->getFirst(), 1);
    EXPECT_EQ(current(*l), before);
}

TEST_F(TextListTest, CommandsWithNoItemAtTheIndexChangeNothing)
{
    auto empty = list(0);
    EXPECT_EQ(currentIndex(*empty), -1);
    EXPECT_EQ(current(*empty), "");
    empty->AcceptMessage(Message("UpdateCurrentItem", "x"));
    empty->AcceptMessage(Message("DeleteFromIndex", 0));
    empty->AcceptMessage(Message("Delete", "x"));
    EXPECT_TRUE(empty->getItems().empty());

    auto l = list();
    for (int bad : {-1, 5, 1000})
        l->AcceptMessage(Message("DeleteFromIndex", bad));
    EXPECT_EQ(l->getItems().size(), 5u);

    // Deleting selects the item that followed, or the new last item.
    l->AcceptMessage(Message("DeleteFromIndex", 1));
    EXPECT_EQ(current(*l), "item3");
    l->AcceptMessage(Message("Delete", "item5"));
    EXPECT_EQ(current(*l), "item4");
    l->AcceptMessage(Message("UpdateCurrentItem", "renamed"));
    EXPECT_EQ(l->getItems().back(), "renamed");
    l->AcceptMessage(Message("Clear"));
    EXPECT_EQ(currentIndex(*l), -1);
}

TEST_F(TextListTest, PressesPickALineThatHoldsAnItem)
{
    auto l = list(2);
    struct Case
    {
        IPoint at;
        bool taken;
        int index;
    };
    // Line i covers y 200 - 20 i .. 219 - 20 i (the last pixel row belongs to no line).
    const Case cases[] = {{{400, 205}, true, 0}, {{351, 185}, true, 1}, {{400, 165}, false, 1}, {{460, 205}, false, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(l->MouseDown(c.at), c.taken) << c.at.x << "," << c.at.y;
        l->MouseUp(c.at);
        EXPECT_EQ(l->getCurrentIndex(), c.index);
    }
    l->MouseDoubleClick(IPoint(400, 205));
    l->MouseDoubleClick(IPoint(400, 165));
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"l DoubleClick"});
}

// A layer file's line step and line count multiply into line positions: values out of range are
// refused (logged, the defaults kept), so pressing and drawing far out cannot overflow.
TEST_F(TextListTest, OutOfRangeStepAndLineCountKeepTheirDefaults)
{
    filetest::LogCapture log(folder.path() / "log.htm");
    for (const char* values : {"step='2147483647' numOfItems='2147483647'", "step='-2147483647' numOfItems='-5'"})
    {
        auto l = make<GUI::TextList>(std::string("<ListBox name='big' width='100' ") + values +
                                     "><position x='400' y='200'/><items><item>a</item><item>b</item></items></ListBox>");
        EXPECT_EQ(l->getStep(), 52) << values;
        EXPECT_EQ(l->getNumOfItems(), 3) << values;
        for (const IPoint at : {IPoint(400, -2000000000), IPoint(400, 2000000000), IPoint(400, 205)})
            l->MouseDown(at);
        l->Draw();
    }
    EXPECT_EQ(log.count("big step"), 2u);
    EXPECT_EQ(log.count("big numOfItems"), 2u);
}

} // namespace

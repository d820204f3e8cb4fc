// The game's list box: "Set" and the window it shows, scrolling and its slide, deleting the current
// last item, renaming, the scroll buttons' "Active" states, picking rows, and the defaults.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GameWidgetSupport.h"
#include "Shell/Widgets/ListBox.h"
#include "Support/FileTestSupport.h"

using gamewidgets::make;
using widgettest::takeMessages;

namespace {

// Writes down the "Active" commands it is given, as "name 1" / "name 0".
std::vector<std::string>& activeJournal()
{
    static std::vector<std::string> entries;
    return entries;
}

class ActiveProbe : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void AcceptMessage(const Message& message) override
    {
        if (message.is("Active"))
            activeJournal().push_back(name + " " + std::to_string(message.getIntegerParam()));
    }
};

std::vector<std::string> takeActive()
{
    std::vector<std::string> taken;
    taken.swap(activeJournal());
    return taken;
}

class GameListBoxTest : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        Core::GUIManager::clear();
        activeJournal().clear();
    }
    void TearDown() override
    {
        Core::GUIManager::clear();
        GameWidgetTest::TearDown();
    }

    // A list in a layer "Players" beside its two scroll buttons (replacing the layer of an earlier call).
    ListBox& listInLayer(int rows, int itemCount)
    {
        Core::GUIManager::clear();
        gamewidgets::registerLikeTheGame();
        GUI::WidgetFactory::RegisterWidgetType("ActiveProbe", GUI::WidgetFactory::creatorOf<ActiveProbe>());
        filetest::writeFile(folder.path() / "layers.xml",
                            "<Layers><Layer name='Players'><Controls><ActiveProbe name='up'/><ActiveProbe name='down'/>"
                            "<ListBoxGrendow name='list' numOfItems='"
                                + std::to_string(rows)
                                + "' step='20' width='100'><position x='100' y='300'/><buttons up='up' down='down'/>"
                                  "<font normal='n' active='a' align='left'/></ListBoxGrendow></Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("layers.xml");
        auto* list = dynamic_cast<ListBox*>(Core::GUIManager::getLayer("Players")->getWidget("list"));
        EXPECT_NE(list, nullptr);
        for (int i = 0; i < itemCount; ++i)
            list->AcceptMessage(Message("Add", "item" + std::to_string(i)));
        takeActive();
        return *list;
    }

    static void finishScroll(ListBox& list) { list.Update(list.getChangeTime() + 0.01f); }
    static std::string current(ListBox& list) { return list.QueryState(Message("CurrentItem")).getData(); }
};

TEST_F(GameListBoxTest, SetShowsTheWindowAroundTheItemAndTellsTheButtons)
{
    ListBox& few = listInLayer(5, 3);
    EXPECT_EQ(few.getFirst(), -1); // nothing shown before a "Set"
    EXPECT_EQ(current(few), "");   // and nothing current
    few.AcceptMessage(Message("Set", "item0"));
    EXPECT_EQ(few.getFirst(), 0);
    EXPECT_EQ(few.getLast(), 2);
    EXPECT_EQ(takeActive(), (std::vector<std::string>{"up 0", "down 0"})); // everything fits
    EXPECT_EQ(few.QueryState(Message("size")).getIntegerParam(), 3);

    struct Case
    {
        std::string item;
        int first, last;
        std::vector<std::string> active;
    };
    ListBox& many = listInLayer(3, 8);
    const Case cases[] = {
        {"item0", 0, 2, {"up 0", "down 1"}},  {"item5", 3, 5, {"up 1", "down 1"}}, {"item4", 3, 5, {"up 1", "down 1"}},
        {"item1", 1, 3, {"up 1", "down 1"}},  {"item7", 5, 7, {"up 1", "down 0"}},
        {"nothing", 5, 7, {"up 1", "down 0"}}, // an unknown text: no item current, the window stays
    };
    for (const Case& c : cases)
    {
        many.AcceptMessage(Message("Set", c.item));
        EXPECT_EQ(many.getFirst(), c.first) << c.item;
        EXPECT_EQ(many.getLast(), c.last) << c.item;
        EXPECT_EQ(takeActive(), c.active) << c.item;
    }
    EXPECT_EQ(current(many), "");
}

TEST_F(GameListBoxTest, ScrollingMovesByOneRowWithASlideAndIgnoresCommandsMeanwhile)
{
    ListBox& list = listInLayer(5, 8);
    list.AcceptMessage(Message("Set", "item0"));
    takeActive();
    list.AcceptMessage(Message("ScrollUp")); // at the top already
    EXPECT_EQ(list.getScrollState(), ListBox::Idle);

    list.AcceptMessage(Message("ScrollDown"));
    EXPECT_EQ(list.getScrollState(), ListBox::ScrollingDown);
    EXPECT_EQ(list.getFirst(), 1);
    EXPECT_EQ(list.getLast(), 5);
    EXPECT_EQ(current(list), "item1"); // the current item stays in the window
    EXPECT_EQ(takeActive(), (std::vector<std::string>{"up 1", "down 1"}));
    list.AcceptMessage(Message("ScrollDown")); // during the slide: ignored
    EXPECT_EQ(list.getFirst(), 1);
    EXPECT_FALSE(list.MouseDown(IPoint(110, 300))); // no picking while sliding
    list.Update(0.5f);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 10.0f); // half of the 20-unit step
    finishScroll(list);
    EXPECT_EQ(list.getScrollState(), ListBox::Idle);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 0.0f);

    for (int i = 0; i < 5; ++i)
    {
        list.AcceptMessage(Message("ScrollDown"));
        finishScroll(list);
    }
    EXPECT_EQ(list.getFirst(), 3); // stops with the last item at the bottom
    EXPECT_EQ(list.getLast(), 7);

    list.AcceptMessage(Message("Set", "item7"));
    list.AcceptMessage(Message("ScrollUp"));
    EXPECT_EQ(list.getScrollState(), ListBox::ScrollingUp);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 20.0f); // the rows start a step lower and slide up
    EXPECT_EQ(current(list), "item6");
}

TEST_F(GameListBoxTest, DeleteAndRenameKeepTheWindowAndTheCurrentItemSound)
{
    ListBox& list = listInLayer(3, 5);
    list.AcceptMessage(Message("Set", "item4"));
    EXPECT_EQ(list.getFirst(), 2);
    list.AcceptMessage(Message("Delete", "item4")); // the last item, current
    EXPECT_EQ(current(list), "item3");
    EXPECT_EQ(list.getFirst(), 1);
    EXPECT_EQ(list.getLast(), 3);
    list.AcceptMessage(Message("Delete", "missing"));
    EXPECT_EQ(list.QueryState(Message("size")).getIntegerParam(), 4);

    Message rename("Rename");
    rename.getVariables().setString("oldItem", "absent");
    rename.getVariables().setString("newItem", "x");
    list.AcceptMessage(rename); // nothing has that name: nothing changes
    EXPECT_EQ(list.getItems(), (std::vector<std::string>{"item0", "item1", "item2", "item3"}));
    rename.getVariables().setString("oldItem", "item3");
    list.AcceptMessage(rename);
    EXPECT_EQ(current(list), "x");

    // Names that are not strings are a script's mistake: logged, nothing renamed.
    filetest::LogCapture log {folder.path() / "log.html"};
    Message wrong("Rename");
    wrong.getVariables().setInt("oldItem", 3);
    list.AcceptMessage(wrong);
    EXPECT_NE(log.text().find("needs the strings"), std::string::npos);

    for (const char* item : {"item0", "item1", "item2", "x"})
        list.AcceptMessage(Message("Delete", item));
    EXPECT_EQ(current(list), "");
    EXPECT_EQ(list.getFirst(), -1);
    list.Draw(); // an empty list draws nothing
}

TEST_F(GameListBoxTest, APressPicksTheRowUnderItSilentlyAndADoubleClickReports)
{
    ListBox& list = listInLayer(3, 5);
    list.AcceptMessage(Message("Set", "item0"));
    // Rows 20 high centred on y 300, 280, 260, from x 100 to 200.
    struct Case
    {
        IPoint at;
        bool taken;
        std::string current;
    };
    const Case cases[] = {{{150, 300}, true, "item0"}, {{150, 281}, true, "item1"}, {{200, 251}, true, "item2"},
                          {{150, 249}, false, "item2"}, {{99, 300}, false, "item2"}, {{150, 310}, false, "item2"},
                          {{150, 309}, true, "item0"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(list.MouseDown(c.at), c.taken) << c.at.x << "," << c.at.y;
        EXPECT_EQ(current(list), c.current) << c.at.x << "," << c.at.y;
    }
    EXPECT_TRUE(takeMessages().empty());
    list.MouseDoubleClick(IPoint(150, 280));
    list.MouseDoubleClick(IPoint(10, 10));
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"list DoubleClick"});
}

TEST_F(GameListBoxTest, DefaultsAndTheGlowElement)
{
    auto plain = make<ListBox>("<ListBoxGrendow name='l'><font normal='n' active='a' align='centre'/>"
                               "<glow maxAlpha='0.6'/></ListBoxGrendow>");
    EXPECT_FLOAT_EQ(plain->getChangeTime(), 1.0f);
    EXPECT_FLOAT_EQ(plain->getGlowMax(), 0.6f);
    EXPECT_FLOAT_EQ(plain->getGlowMin(), 0.0f);
    EXPECT_FLOAT_EQ(plain->getGlowFrequency(), 4.0f);

    filetest::LogCapture log {folder.path() / "log.html"};
    auto noFont = make<ListBox>("<ListBoxGrendow name='l'/>");
    EXPECT_NE(log.text().find("needs a \"font\" element"), std::string::npos);
    noFont->AcceptMessage(Message("Add", "a"));
    noFont->AcceptMessage(Message("Set", "a"));
    noFont->Draw(); // logged once above, drawn as nothing
}

} // namespace

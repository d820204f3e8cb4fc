// Editor buttons, the collapsible name list and the yes/cancel popup.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Editors/EditList.h"
#include "Editors/EditorCell.h"
#include "Editors/EditorCellList.h"
#include "Editors/EditorPopup.h"
#include "EditorTestSupport.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>

namespace {

using editortest::EditorTest;

class EditorCellTest : public EditorTest
{
protected:
    // "ShowGroups" lives in the shared gameInfo, so a test that sets it has to hand it back as
    // false. The layers loaded by a test go before the base fixture takes its own parts down.
    void TearDown() override
    {
        gameInfo.setGlobalBool("ShowGroups", false);
        Core::GUIManager::clear();
        EditorTest::TearDown();
    }
    // The cells of the "cell" children of a root element given as text.
    std::vector<EditorCell> cells(const std::string& text)
    {
        // The text needs one root element, so the cells can be written side by side without a
        // wrapper. A parse failure is reported here and the test goes on, so callers assert the
        // number of cells before they index the result.
        EXPECT_TRUE(document.parse("<cells>" + text + "</cells>", "cells"));
        return readCells(document.root());
    }

    Xml::ReadOnlyDocument document;
};

TEST_F(EditorCellTest, ToggleStartsFromItsGameVariableAndFlipsOnEachCommand)
{
    // The variable is true while the cell says state='false', so the two sources disagree and the
    // result shows which one wins.
    gameInfo.setGlobalBool("ShowGroups", true);
    std::vector<EditorCell> read = cells(
        "<cell x='10' y='20' width='30' height='15' texID='#b' command='ShowGroups' bool='true' state='false'/>"
        "<cell command='Other' bool='true' state='true'/>");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].current); // the variable, not "state", decides
    EXPECT_TRUE(read[0].toggle);
    EXPECT_EQ(read[0].rect, IRect(10, 20, 30, 15));
    EXPECT_TRUE(read[1].current); // no such variable: "state"

    // The rect starts at (10, 20) and is 30 by 15, so (10 + 30, 20 + 15) = (40, 35) is its
    // opposite corner. The release below uses the start corner, which shows that both edges belong
    // to the button.
    EXPECT_TRUE(read[0].MouseDown(IPoint(40, 35))); // far corner included
    const Message answer = read[0].MouseUp(IPoint(10, 20));
    EXPECT_EQ(widgettest::describe(answer), "Command ShowGroups");
    // "press" carries the state after the flip: the toggle began as true, so the command reports
    // false and the cell agrees with it.
    VariableSet values = answer.getVariables();
    EXPECT_FALSE(values.getBool("press"));
    EXPECT_FALSE(read[0].current);
    EXPECT_FALSE(read[0].pressed);

    // The dark untextured overlay marks a toggle that is off, not one that is on.
    const auto overlays = [this](const EditorCell& cell) {
        // Calls recorded by earlier drawing are dropped first, so the count covers this one Draw.
        device.clearCalls();
        cell.Draw();
        const std::vector<std::string> texts = device.callTexts();
        return std::count(texts.begin(), texts.end(), "EnableTexturing(false)");
    };
    EXPECT_EQ(overlays(read[1]), 0);
    // "SendCommand" runs the cell without the mouse. The second cell began as true, so this turns
    // it off and the overlay appears.
    read[1].AcceptMessage(Message("SendCommand"));
    EXPECT_EQ(overlays(read[1]), 1);
}

TEST_F(EditorCellTest, PressThenReleaseOutsideAnswersNoAndClearsThePress)
{
    // Without x and y the button still takes (5, 5). With a width of 20 the edge at 20 would count
    // as inside, so 21 is the first column that misses.
    std::vector<EditorCell> read = cells("<cell width='20' height='20' command='Save'/>");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].MouseDown(IPoint(21, 5)));
    EXPECT_TRUE(read[0].MouseDown(IPoint(5, 5)));
    // describe() writes the publisher, a space and the data, so "No " is a "No" message with empty
    // data. An empty message, as the key tests below get, reads as a lone space.
    EXPECT_EQ(widgettest::describe(read[0].MouseUp(IPoint(30, 5))), "No ");
    EXPECT_FALSE(read[0].pressed);
    // A release without a press on the button is no command either.
    EXPECT_EQ(widgettest::describe(read[0].MouseUp(IPoint(5, 5))), "No ");
}

TEST_F(EditorCellTest, HotKeysAndCellsWithMissingAttributes)
{
    std::vector<EditorCell> read = cells("<cell command='cell_delete' key='-46'/><cell command='Plain'/><cell/>");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(widgettest::describe(read[0].AcceptMessage(key(-46))), "Command cell_delete");
    // The sign is part of the code: a cell with key -46 does not react to 46.
    EXPECT_EQ(widgettest::describe(read[0].AcceptMessage(key(46))), " ");
    // A cell without a "key" attribute must not fall back to a code that can arrive, 0 included;
    // otherwise a stray key message would run its command.
    for (int code : {-46, 0, 13, -13})
        EXPECT_EQ(widgettest::describe(read[1].AcceptMessage(key(code))), " ") << code;
    // A cell without any attribute reads as empty: no command, not a toggle, no picture.
    EXPECT_EQ(read[2].command, "");
    EXPECT_FALSE(read[2].toggle);
    EXPECT_EQ(read[2].texture, nullptr);
    EXPECT_EQ(read[2].hotKey, EditorCell::kNoKey);
    // Drawing with a null texture has to get through; there is nothing to compare afterwards.
    read[2].Draw();
}

TEST_F(EditorCellTest, AKeyOfTwoCellsRunsTheFirstOnce)
{
    // Both cells share the code, so the search must stop at the first one that answers. If it went
    // on, the second cell would run too, and its state is compared with the one before the key to
    // catch that.
    std::vector<EditorCell> read = cells("<cell command='First' key='-45'/><cell command='Second' key='-45'/>");
    const bool secondBefore = read[1].current;
    EXPECT_EQ(widgettest::describe(firstCommand(read, key(-45))), "Command First");
    EXPECT_EQ(read[1].current, secondBefore);
    // With no cell for the code the result is an empty message, not "No".
    EXPECT_EQ(widgettest::describe(firstCommand(read, key(-1))), " ");
}

TEST_F(EditorCellTest, ListColumnsFollowTheNumberOfNames)
{
    // Each case builds a list with the given number of names and checks the place of one button.
    // With 26 names there are 13 rows of two: name 25 is in row 25 / 2 = 12 and column 25 % 2 = 1,
    // so x = 130 + 150 = 280 and y = 570 - 18 * 13 = 336. Name 1 is in the same column of the
    // first row, at y = 552.
    struct Case
    {
        int names;
        int last; // index of the name checked
        IRect lastRect;
    };
    // Title at (130, 570), buttons 150 wide and 18 high, rows downwards from the title.
    const Case cases[] = {
        {24, 23, IRect(130, 570 - 18 * 24, 150, 18)}, // one column of 24
        {26, 25, IRect(280, 570 - 18 * 13, 150, 18)}, // two columns of 13
        {26, 1, IRect(280, 570 - 18, 150, 18)},       // filled left to right
    };
    for (const Case& c : cases)
    {
        EditorCellList list("Select level", IRect(130, 570, 60, 30), 150);
        std::vector<std::string> names;
        for (int i = 0; i < c.names; ++i)
            names.push_back("level" + std::to_string(i));
        // The first argument is the current value, not a title. "level3" stands at index 3, so
        // that button is marked and its neighbour is not.
        list.setItems("level3", names);
        ASSERT_EQ(list.getButtons().size(), static_cast<std::size_t>(c.names));
        EXPECT_EQ(list.getButtons()[c.last].rect, c.lastRect) << c.names << " names, name " << c.last;
        EXPECT_TRUE(list.getButtons()[3].current);
        EXPECT_FALSE(list.getButtons()[2].current);
    }
}

TEST_F(EditorCellTest, ListOpensOnItsTitleAndAnyReleaseOutsideClosesIt)
{
    EditorCellList list("T", IRect(100, 300, 20, 15), 80);
    list.setItems("b", {"a", "b", "c"});
    // The first row hangs below the title: with rows 18 high it covers y from 282 to 300, so (110,
    // 290) is on "a".
    const IPoint onA(110, 290);
    EXPECT_FALSE(list.MouseDown(onA)); // closed: the buttons take nothing
    // The title covers x 100 to 120 and y 300 to 315. A press there opens the list, and the
    // matching release is the one that must not close it again, or a plain click could not open
    // it.
    EXPECT_TRUE(list.MouseDown(IPoint(105, 305)));
    list.MouseUp(IPoint(105, 305)); // the release on the title keeps it open
    EXPECT_TRUE(list.isOpen());

    EXPECT_TRUE(list.MouseDown(onA));
    // The choice is made on release. It sends the name as a command, closes the list and moves the
    // mark from "b" to "a".
    EXPECT_EQ(widgettest::describe(list.MouseUp(onA)), "Command a");
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.getCurrentValue(), "a");
    EXPECT_TRUE(list.getButtons()[0].current);
    EXPECT_FALSE(list.getButtons()[1].current);

    // Opened again, a release far away closes it without a choice.
    list.MouseDown(IPoint(105, 305));
    // The press is not taken, since nothing lies under it, yet the release still has to reach the
    // list to close it.
    EXPECT_FALSE(list.MouseDown(IPoint(500, 10)));
    EXPECT_EQ(list.MouseUp(IPoint(500, 10)).getPublisher(), "No");
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(list.getCurrentValue(), "a");

    // The message moves the mark from outside, without a click and while the list is closed.
    list.AcceptMessage(Message("SetCurrentValue", "c"));
    EXPECT_TRUE(list.getButtons()[2].current);
    EXPECT_FALSE(list.getButtons()[0].current);
}

class PopupTest : public EditorCellTest
{
protected:
    // The layer "ISpyField" with a recording widget "ISpyField", which the popup answers.
    editortest::RecordingWidget& levelScreen()
    {
        // The type has to be registered before LoadLayers, which creates the widget from its
        // element name. The popup is not given this widget; it is reached through the loaded
        // layer.
        GUI::WidgetFactory::RegisterWidgetType("PopupTarget",
                                               GUI::WidgetFactory::creatorOf<editortest::RecordingWidget>());
        filetest::writeFile(folder.path() / "layers.xml",
                            "<Layers><Layer name='ISpyField'><Controls><PopupTarget name='ISpyField'/></Controls>"
                            "</Layer></Layers>");
        Core::GUIManager::LoadLayers("layers.xml");
        auto* target =
            dynamic_cast<editortest::RecordingWidget*>(Core::GUIManager::getLayer("ISpyField")->getWidget("ISpyField"));
        EXPECT_NE(target, nullptr);
        return *target;
    }
};

TEST_F(PopupTest, TakesEveryPressWhileVisibleAndYesSendsItsCommandToTheLevelScreen)
{
    editortest::RecordingWidget& screen = levelScreen();
    EditorPopup popup;
    EXPECT_FALSE(popup.MouseDown(IPoint(50, 50)));

    const std::string caption = "Do you want create new object?";
    popup.open("InsertObject", caption, IPoint(300, 200), Color(200, 200, 255));
    ASSERT_TRUE(popup.isVisible());
    // The popup is as wide as its caption plus 10, so the expected places are computed from the
    // font and not written as numbers.
    const int width = Render::getStringWidthInFont(caption, "EditorFont2") + 10;
    EXPECT_EQ(popup.getRect(), IRect(300, 200, width, 100));
    ASSERT_EQ(popup.getButtons().size(), 2u);
    // Button rects are relative to the popup's corner. With a width of 190, for example, the first
    // one starts at 190 / 4 - 25 = 22, which is 322 on the screen.
    EXPECT_EQ(popup.getButtons()[0].rect, IRect(width / 4 - 25, 10, 50, 20));
    EXPECT_FALSE(popup.getButtons()[0].current);

    // A press far outside is taken; the release there leaves the popup open.
    EXPECT_TRUE(popup.MouseDown(IPoint(5, 5)));
    popup.MouseUp(IPoint(5, 5));
    EXPECT_TRUE(popup.isVisible());

    // The button is 50 wide and starts 25 before the quarter mark, so the quarter mark is its
    // middle. Vertically it covers 210 to 230, and 215 lies inside.
    const IPoint yes(300 + width / 4, 215);
    EXPECT_TRUE(popup.MouseDown(yes));
    popup.MouseUp(yes);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(screen.take(), std::vector<std::string>{"Command InsertObject press=true"});
}

TEST_F(PopupTest, CancelOnlyHides)
{
    editortest::RecordingWidget& screen = levelScreen();
    EditorPopup popup;
    popup.open("DeleteObject", "Do you want delete object?", IPoint(100, 100), Color(255, 200, 200));
    // Cancel is centred at three quarters of the width, on the same row as the yes button.
    const IPoint cancel(100 + popup.getRect().width * 3 / 4, 115);
    popup.MouseDown(cancel);
    popup.MouseUp(cancel);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_TRUE(screen.take().empty());
    popup.MouseUp(cancel); // hidden: nothing
    EXPECT_TRUE(screen.take().empty());
}

} // namespace

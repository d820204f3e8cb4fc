// The editors' edit list and the two drop-list widgets built on it.
#include "Core/App/InputState.h"
#include "Editors/Combobox.h"
#include "Editors/ComboboxEditable.h"
#include "Editors/EditList.h"
#include "EditorTestSupport.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

using editortest::EditorTest;
using editortest::RecordingWidget;

// Insert and delete cells left of the column, with the hot keys Insert and Delete.
const char* const kEditListSettings = R"(<ISpySettings>
  <EditList>
    <cell x='-30' y='-20' width='20' height='20' command='cell_insert' key='-45'/>
    <cell x='-30' y='-45' width='20' height='20' command='cell_delete' key='-46'/>
  </EditList>
  <ComboboxEditable>
    <cell x='300' y='100' width='40' height='20' command='Save' key='-113'/>
    <cell x='300' y='70' width='40' height='20' command='Close' key='-113'/>
    <ItemEditor>
      <cell x='-30' y='-20' width='20' height='20' command='cell_insert' key='-45'/>
    </ItemEditor>
  </ComboboxEditable>
</ISpySettings>)";

class EditListTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(settings.parse(kEditListSettings, "settings"));
        loadEditListCells(settings.root());
    }
    void TearDown() override
    {
        editListCells.clear();
        EditorTest::TearDown();
    }
    // A list of 3 visible rows, 200 wide, at (100, 400), bound to items.
    EditList& list(std::vector<std::string> values)
    {
        items = std::move(values);
        made = std::make_unique<EditList>("Names", IPoint(100, 400), Color(130, 130, 130), &owner, 3, 200, true);
        made->setItems(items);
        return *made;
    }
    static void mouseAt(const IPoint& point)
    {
        Core::InputState::setMousePixel(point.x, 599 - point.y);
        ASSERT_EQ(Core::InputState::getMousePos(), point);
    }
    static void click(EditList& edit, const IPoint& point)
    {
        edit.MouseDown(point);
        edit.MouseUp(point);
    }
    static std::vector<std::string> tens()
    {
        std::vector<std::string> values;
        for (int i = 0; i < 10; ++i)
            values.push_back("n" + std::to_string(i));
        return values;
    }

    Xml::ReadOnlyDocument settings;
    RecordingWidget owner;
    std::vector<std::string> items;
    std::unique_ptr<EditList> made;
};

TEST_F(EditListTest, EmptyListIgnoresKeysAndInsertsAtZero)
{
    EditList& edit = list({});
    EXPECT_EQ(edit.getCount(), 0);
    EXPECT_TRUE(edit.getRows().empty());
    EXPECT_EQ(edit.getSelected(), -1);
    ASSERT_EQ(edit.getCells().size(), 2u); // one of each shared cell
    edit.AcceptMessage(key('a'));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(widgettest::takeMessages().empty()); // a key that ends early is not posted

    edit.AcceptMessage(key(-46)); // delete with nothing to delete
    EXPECT_TRUE(owner.take().empty());
    edit.AcceptMessage(key(-45)); // the insert cell's hot key, once
    EXPECT_EQ(items, std::vector<std::string>{""});
    EXPECT_EQ(edit.getSelected(), 0);
    EXPECT_EQ(owner.take(), (std::vector<std::string>{"Activate " + edit.getName(), "OnInsertItem Names"}));
}

TEST_F(EditListTest, EnterMovesDownLikeDownAndTypingIsWrittenBack)
{
    EditList& edit = list({"a", "b", "c"});
    click(edit, IPoint(150, 390)); // row 0
    EXPECT_TRUE(edit.isActive());
    EXPECT_EQ(owner.take(), std::vector<std::string>{"Activate " + edit.getName()});
    edit.AcceptMessage(key('x')); // the caret is at the start of the row
    EXPECT_EQ(items[0], "xa");

    const std::pair<int, int> moves[] = {{-13, 1}, {-40, 2}, {-13, 2}, {-38, 1}};
    for (const auto& [code, row] : moves)
    {
        edit.AcceptMessage(key(code));
        EXPECT_EQ(edit.getSelected(), row) << code;
        EXPECT_TRUE(edit.getRows()[row].hasFocus()) << code;
    }
    edit.getRows()[1].getBox().AcceptMessage(Message("EndInsertion"));
    edit.AcceptMessage(key(0xE6)); // a Cyrillic small zhe in code page 1251
    EXPECT_EQ(items[1], "b\xD0\xB6");
    EXPECT_EQ(items, (std::vector<std::string>{"xa", "b\xD0\xB6", "c"}));
}

TEST_F(EditListTest, InsertAfterTheSelectedRowAndDeleteIt)
{
    EditList& edit = list({"a", "b", "c", "d", "e"});
    edit.AcceptMessage(Message("SetActive", 2));
    EXPECT_FALSE(edit.isActive());
    owner.take();
    edit.AcceptMessage(Message("Command", "cell_insert"));
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "", "d", "e"}));
    EXPECT_EQ(edit.getSelected(), 3);
    EXPECT_TRUE(edit.getRows()[3].hasFocus());
    EXPECT_EQ(owner.take(), (std::vector<std::string>{"Activate " + edit.getName(), "OnInsertItem Names #3"}));

    edit.AcceptMessage(Message("SetActive", 1));
    edit.AcceptMessage(Message("Command", "cell_delete"));
    EXPECT_EQ(items, (std::vector<std::string>{"a", "c", "", "d", "e"}));
    EXPECT_EQ(owner.take(), std::vector<std::string>{"OnDeleteItem Names #1"});
    // Each message the list handled went to the queue too.
    EXPECT_EQ(widgettest::takeMessages(),
              (std::vector<std::string>{"SetActive  #2", "Command cell_insert", "SetActive  #1", "Command cell_delete"}));
}

TEST_F(EditListTest, DeleteWithNothingSelectedSendsNothing)
{
    EditList& edit = list({});
    edit.AcceptMessage(Message("Command", "cell_delete"));
    EXPECT_TRUE(owner.take().empty());
    EXPECT_TRUE(items.empty());
}

TEST_F(EditListTest, TheViewFollowsTheSelectionWhateverTheWheelDid)
{
    EditList& edit = list(tens());
    mouseAt(IPoint(150, 380)); // over the rows
    edit.Wheel(-5);             // a step towards the user scrolls down
    EXPECT_EQ(edit.getScroll(), 5);
    edit.Wheel(-9);
    EXPECT_EQ(edit.getScroll(), 7); // at most count − visible rows
    edit.Wheel(2);
    EXPECT_EQ(edit.getScroll(), 5);
    mouseAt(IPoint(150, 200)); // below the view: the wheel does nothing
    edit.Wheel(3);
    EXPECT_EQ(edit.getScroll(), 5);

    edit.AcceptMessage(Message("SetActive", 1));
    EXPECT_EQ(edit.getScroll(), 0);
    edit.AcceptMessage(Message("SetActive", 8));
    EXPECT_EQ(edit.getScroll(), 6); // the selected row at the bottom of the view

    // A scrolled view shifts the rows under the mouse: row 6 sits where row 0 was drawn.
    EXPECT_TRUE(edit.isRowAt(IPoint(150, 390), 6));
    EXPECT_FALSE(edit.isRowAt(IPoint(150, 390), 0));
    EXPECT_FALSE(edit.isRowAt(IPoint(300, 390), 6));
}

TEST_F(EditListTest, PressZonesAboveBelowAndBesideTheRows)
{
    EditList& edit = list({"a", "b", "c"});
    struct Case
    {
        IPoint at;
        bool taken;
        bool activates;
        int selected;
        const char* what;
    };
    const Case cases[] = {
        {IPoint(150, 410), true, true, 0, "less than 20 above the first row: row 0"},
        {IPoint(150, 425), true, false, 0, "20 or more above: row 0, not activated"},
        {IPoint(150, 350), true, true, 2, "the third row"},
        {IPoint(150, 300), true, false, 2, "below the last row: the last, not activated"},
        {IPoint(300, 390), false, false, 2, "right of the column"},
        {IPoint(100, 390), false, false, 2, "on the column's left edge"},
    };
    for (const Case& c : cases)
    {
        owner.take();
        EXPECT_EQ(edit.MouseDown(c.at), c.taken) << c.what;
        EXPECT_EQ(edit.isActive(), c.activates) << c.what;
        EXPECT_EQ(edit.getSelected(), c.selected) << c.what;
        EXPECT_EQ(owner.take().size(), c.activates ? 1u : 0u) << c.what;
    }
    // The insert cell, left of the column, is pressed and released.
    EXPECT_TRUE(edit.MouseDown(IPoint(80, 390)));
    EXPECT_EQ(edit.MouseUp(IPoint(80, 390)).getData(), "cell_insert");
    EXPECT_EQ(items.size(), 4u);
}

TEST_F(EditListTest, SharedCellsAreReadOnce)
{
    loadEditListCells(settings.root());
    loadEditListCells(settings.root());
    EXPECT_EQ(editListCells.size(), 2u);
    EditList& edit = list({"a"});
    edit.AcceptMessage(Message("SetActive", 0));
    edit.AcceptMessage(key(-45));
    EXPECT_EQ(items.size(), 2u); // inserted once
}

class ComboboxTest : public EditListTest
{
protected:
    void SetUp() override
    {
        EditListTest::SetUp();
        filetest::writeFile("ISpySettings.xml", kEditListSettings);
        mouseAt(IPoint(100, 400));
    }
    static Message init(GUI::Widget* parent, const std::string& command = "")
    {
        Message message("Init");
        message.getVariables().setWidget("parent", parent);
        message.getVariables().setString("command", command);
        return message;
    }
};

TEST_F(ComboboxTest, AClickOnAnEntryAnswersTheParentAndPopsTheLayer)
{
    Combobox combo("Combobox1", nullptr);
    combo.AcceptMessage(init(&owner, "SetGroup"));
    for (const char* entry : {"", "fruit", "tools"})
        combo.AcceptMessage(Message("AddItem", entry));
    EXPECT_EQ(combo.getEntries().size(), 3u);
    EXPECT_EQ(combo.getList().getPosition(), IPoint(100, 400));

    EXPECT_FALSE(combo.MouseDown(IPoint(150, 450))); // above the list: nothing
    EXPECT_TRUE(widgettest::takeMessages().empty());
    EXPECT_FALSE(combo.MouseDown(IPoint(150, 370))); // the second entry; never consumed
    EXPECT_EQ(owner.take(), std::vector<std::string>{"OnSelectInCombobox SetGroup value=fruit"});
    EXPECT_EQ(widgettest::takeMessages(), std::vector<std::string>{"PopLayer "});

    Combobox bare("Combobox1", nullptr); // without "Init": only the layer pops
    bare.AcceptMessage(Message("AddItem", "a"));
    bare.MouseDown(IPoint(30, 530));
    EXPECT_EQ(widgettest::takeMessages(), std::vector<std::string>{"PopLayer "});
}

TEST_F(ComboboxTest, EditableListSavesItsNonEmptyEntries)
{
    ComboboxEditable combo("Combobox2", nullptr);
    ASSERT_EQ(combo.getCells().size(), 2u);
    ASSERT_EQ(combo.getList().getCells().size(), 1u); // the "ItemEditor" cells replace the shared ones
    combo.AcceptMessage(init(&owner));
    for (const char* entry : {"a", "", "b"})
        combo.AcceptMessage(Message("AddItem", entry));
    widgettest::takeMessages();
    combo.AcceptMessage(Message("Save"));
    EXPECT_EQ(owner.take(), (std::vector<std::string>{"NamesClear ", "NamesAdd a", "NamesAdd b", "NamesEnd "}));
    EXPECT_EQ(widgettest::takeMessages(), (std::vector<std::string>{"Save ", "Save "})); // the list's and its own

    // F2 is the hot key of both own cells: only the first's command runs, once (the list and the
    // widget each post it for the layer's script).
    combo.AcceptMessage(key(-113));
    EXPECT_EQ(widgettest::takeMessages(),
              (std::vector<std::string>{"Command Save", "Command Save", "KeyPress -113"}));

    ComboboxEditable unbound("Combobox2", nullptr);
    unbound.AcceptMessage(Message("AddItem", "a"));
    unbound.AcceptMessage(Message("Save"));
    EXPECT_TRUE(owner.take().empty());
}

TEST_F(ComboboxTest, EditableListTakesTypingIntoANewRow)
{
    ComboboxEditable combo("Combobox2", nullptr);
    combo.AcceptMessage(init(&owner));
    combo.AcceptMessage(Message("AddItem", "a"));
    combo.AcceptMessage(key(-45)); // the item editor's insert cell
    ASSERT_EQ(combo.getEntries().size(), 2u);
    EXPECT_TRUE(combo.getList().isActive()); // its "Activate" came back through the widget
    for (int code : {0xC4, 0xEE, 0xEC, 0xE0, 8, -37, 0xEE})
        combo.AcceptMessage(key(code));
    EXPECT_EQ(combo.getEntries()[1], "\xD0\x94\xD0\xBE\xD0\xBE\xD0\xBC"); // Д о о м: the last о before the м
}

} // namespace

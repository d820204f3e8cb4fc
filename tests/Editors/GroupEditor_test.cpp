// The group editor on a loaded level, filled by the field as in the game ("InitGroupEditor"):
// the object pane, the pair columns (all pairs kept), the Group and Items lists with their insert
// and delete, saving into the field's maps and the level file, Escape, and the names editor.
#include "EditedLevelSupport.h"
#include "EditorTestSupport.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Editors/GroupEditorWidget.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"

#include <gtest/gtest.h>

namespace {

using Column = std::vector<std::string>;

// The save button has the same key, -113, that openLevel sends to enter edit mode. The pair
// buttons have no key, so the tests send their commands by name. Insert and Delete come from the
// "EditList" cells: without them the keys -45 and -46 would do nothing in the lists.
const char* const kSettings = R"(<ISpySettings>
  <GroupEditor>
    <cell x="710" y="560" width="85" height="16" texID="#cell_button_type" command="cell_save_exit" bool="false" state="false" key="-113"/>
    <cell x="710" y="525" width="85" height="16" texID="#cell_button_type" command="cell_insert_pair" bool="false" state="false"/>
    <cell x="710" y="505" width="85" height="16" texID="#cell_button_type" command="cell_delete_pair" bool="false" state="false"/>
  </GroupEditor>
  <EditList>
    <cell x="-36" y="-18" width="32" height="16" texID="#cell_insert" command="cell_insert" bool="false" state="false" key="-45"/>
    <cell x="-36" y="-38" width="32" height="16" texID="#cell_delete" command="cell_delete" bool="false" state="false" key="-46"/>
  </EditList>
</ISpySettings>)";

// Objects p0..p11 (p0 with two Russian names), two groups, and the pairs given.
std::string level(const std::string& pairs)
{
    // p0 is the one object with names: two "text0" entries and one "text1". The rest have none,
    // which the label and names tests rely on.
    std::string objects = R"(<picture textureId="cup" x="10" y="10" objectId="p0"><text0 value="grusha"/><text0 value="grushi"/><text1 value="pear"/></picture>)";
    for (int i = 1; i < 12; ++i)
        objects += R"(<picture textureId="cup" x="10" y="10" objectId="p)" + std::to_string(i) + R"("/>)";
    // In a numeral, "value" ends up in the field's getGroups(0) and "value2" in getGroups(1), at
    // the same index.
    return R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>
  <groups>
    <group name="cups"><numeral value="chashka" value2="cup"/><numeral value="chashki" value2="cups"/></group>
    <group name="keys"><numeral value="klyuch" value2="key"/></group>
  </groups>
  <pairs>)" + pairs + R"(</pairs>
  <objects>)" + objects + "</objects></level>";
}

// Pairs each object with the next one. The second id wraps at 12, so pairsOf(12) ends with p11-p0
// and does not name an object p12 that the level lacks.
std::string pairsOf(int count)
{
    std::string pairs;
    for (int i = 0; i < count; ++i)
        pairs += R"(<pair objectId1="p)" + std::to_string(i) + R"(" objectId2="p)" + std::to_string((i + 1) % 12) + R"("/>)";
    return pairs;
}

// The centre of row `row` of a list whose top-left corner is at `top`.
IPoint rowOf(const IPoint& top, int row)
{
    // Rows run downwards from the top, so y shrinks by one row height per row. The extra 10 moves
    // the point from the row's upper edge into the row.
    return IPoint(top.x + 30, top.y - EditList::kRowHeight * row - 10);
}

class GroupEditorTest : public editortest::EditedLevelTest
{
protected:
    void SetUp() override { scenetest::SceneTest::SetUp(); }
    // The layers hold the widgets that editor and names point to, so both pointers are dead after
    // the first call. The registered types go next, and the base fixture comes last.
    void TearDown() override
    {
        Core::GUIManager::clear();
        GUI::WidgetFactory::clear();
        editortest::EditedLevelTest::TearDown();
    }

    // The level opened in edit mode; the editor's layer and a recording "Combobox2" loaded, and the
    // editor filled by the field.
    void open(int pairCount)
    {
        // The order matters: the field must be in edit mode, the widget types registered before
        // the layers are loaded, and the editor's layer present before the field is asked to fill
        // it.
        openLevel(level(pairsOf(pairCount)).c_str(), kSettings);
        RegisterGameTypes();
        GUI::WidgetFactory::RegisterWidgetType("NamesTarget", GUI::WidgetFactory::creatorOf<editortest::RecordingWidget>());
        filetest::writeFile(folder.path() / "layers.xml",
                            "<Layers><Layer name='EditGroup'><Controls><GroupEditorWidget name='EditGroup'/></Controls></Layer>"
                            "<Layer name='Combobox2'><Controls><NamesTarget name='Combobox2'/></Controls></Layer></Layers>");
        Core::GUIManager::LoadLayers("layers.xml");
        editor = dynamic_cast<GroupEditorWidget*>(Core::GUIManager::getLayer("EditGroup")->getWidget("EditGroup"));
        names = dynamic_cast<editortest::RecordingWidget*>(Core::GUIManager::getLayer("Combobox2")->getWidget("Combobox2"));
        ASSERT_TRUE(editor && names);
        field->AcceptMessage(Message("InitGroupEditor"));
        // Drops what opening and filling have queued, so that a test's own takeMessages sees its
        // own messages.
        widgettest::takeMessages();
    }
    void click(const IPoint& at)
    {
        editor->MouseDown(at);
        editor->MouseUp(at);
    }
    // The row is counted from the list's current position, so the tests hold no screen coordinates
    // for it.
    void selectGroup(int row) { click(rowOf(editor->getGroupList().getPosition(), row)); }
    // The saved file's pairs as "a-b " and its groups as "name:value/value2,… ".
    std::string savedPairs()
    {
        std::string text;
        auto document = savedLevel();
        TiXmlElement* pairs = document->RootElement()->FirstChildElement("pairs");
        // A file without a "pairs" element gives an empty text instead of a null access.
        for (TiXmlElement* pair = pairs ? pairs->FirstChildElement("pair") : nullptr; pair; pair = pair->NextSiblingElement("pair"))
            text += std::string(pair->Attribute("objectId1")) + "-" + pair->Attribute("objectId2") + " ";
        return text;
    }
    // Reads the file from disk, not the field, so a test can compare what was written with what
    // the maps hold. Each numeral ends with a comma and each group with a space, the last ones
    // included.
    std::string savedGroups()
    {
        std::string text;
        auto document = savedLevel();
        TiXmlElement* groups = document->RootElement()->FirstChildElement("groups");
        for (TiXmlElement* group = groups ? groups->FirstChildElement("group") : nullptr; group;
             group = group->NextSiblingElement("group"))
        {
            text += std::string(group->Attribute("name")) + ":";
            for (TiXmlElement* n = group->FirstChildElement("numeral"); n; n = n->NextSiblingElement("numeral"))
                text += std::string(n->Attribute("value")) + "/" + n->Attribute("value2") + ",";
            text += " ";
        }
        return text;
    }

    // Both belong to the loaded layers and are null until open() has run.
    GroupEditorWidget* editor = nullptr;
    editortest::RecordingWidget* names = nullptr;
};

TEST_F(GroupEditorTest, TheFieldFillsObjectsGroupsAndPairs)
{
    open(3);
    ASSERT_EQ(editor->getEntries().size(), 12u);
    // The label lists the "text0" names, each followed by a semicolon; "pear" from "text1" is not
    // in it.
    EXPECT_EQ(editor->getEntries()[0].label, "p0(grusha;grushi;)");
    EXPECT_EQ(editor->getEntries()[1].label, "p1()");
    // Entries are 20 high and run downwards from 0, so the second one covers -20 to -40 and its
    // position is the lower edge.
    EXPECT_EQ(editor->getEntries()[1].position, IPoint(0, -40));
    EXPECT_EQ(editor->getGroupNames(), Column({"cups", "keys"}));
    // The editor works on the "value" lists; "value2" isn't shown here, but it has to survive the
    // save below.
    EXPECT_EQ(editor->getValueLists()[0], Column({"chashka", "chashki"}));
    EXPECT_EQ(editor->getSelectedGroup(), -1);
    // The columns are filled up to eight rows, here 3 + 5. With 12 pairs, as in the next test, no
    // empty row is added.
    EXPECT_EQ(editor->getPairLeft(), Column({"p0", "p1", "p2", "", "", "", "", ""})) << "3 filled rows, 5 empty";
    EXPECT_EQ(editor->getPairRight(), Column({"p1", "p2", "p3", "", "", "", "", ""}));

    // This is the message the save button sends, so no click on it is needed.
    editor->AcceptMessage(Message("Command", "cell_save_exit"));
    EXPECT_EQ(field->getPairs().size(), 3u) << "empty rows are dropped";
    EXPECT_EQ(savedPairs(), "p0-p1 p1-p2 p2-p3 ");
    EXPECT_EQ(savedGroups(), "cups:chashka/cup,chashki/cups, keys:klyuch/key, ") << "unchanged groups come back";
}

TEST_F(GroupEditorTest, EveryPairIsKeptAndPairRowsChangeAtTheEnd)
{
    open(12);
    EXPECT_EQ(editor->getPairLeft().size(), 12u);
    editor->AcceptMessage(Message("Command", "cell_save_exit"));
    std::string all;
    for (int i = 0; i < 12; ++i)
        all += "p" + std::to_string(i) + "-p" + std::to_string((i + 1) % 12) + " ";
    EXPECT_EQ(savedPairs(), all) << "all 12 pairs saved";

    // A row inserted goes after the last one, whichever row is selected; delete takes the last.
    click(rowOf(editor->getPairList(0).getPosition(), 2));
    // Row 2 is selected at this point, and the new row must still land at index 12, in both
    // columns alike.
    editor->AcceptMessage(Message("Command", "cell_insert_pair"));
    EXPECT_EQ(editor->getPairLeft().size(), 13u);
    EXPECT_EQ(editor->getPairLeft().back(), "");
    EXPECT_EQ(editor->getPairRight().size(), 13u);
    EXPECT_EQ(editor->getPairList(0).getSelected(), editor->getPairList(1).getSelected()) << "both columns keep one row";
    editor->AcceptMessage(Message("Command", "cell_delete_pair"));
    // The first delete takes the empty row just added, the second takes p11-p0. That leaves 13 - 2
    // = 11 rows, ending with p10.
    editor->AcceptMessage(Message("Command", "cell_delete_pair"));
    EXPECT_EQ(editor->getPairLeft().size(), 11u);
    EXPECT_EQ(editor->getPairLeft().back(), "p10");

    // A pair naming one object alone is dropped when saving; the new row takes what is typed.
    editor->AcceptMessage(Message("Command", "cell_insert_pair"));
    // Positive key codes are characters: 112 is "p" and 53 is "5". They go into the right column
    // of the new row, at index 11, and the left one stays empty.
    for (const char* typed : {"112", "53"})
        editor->AcceptMessage(Message("KeyPress", typed));
    EXPECT_EQ(editor->getPairRight()[11], "p5");
    EXPECT_EQ(editor->getPairLeft()[11], "");
    editor->AcceptMessage(Message("Command", "cell_save_exit"));
    // There are 12 rows, but the last has no left object, so 11 pairs reach the field.
    EXPECT_EQ(field->getPairs().size(), 11u);
}

TEST_F(GroupEditorTest, DeletedGroupsLoseTheirSecondListAndGrownOnesArePadded)
{
    open(0);
    selectGroup(1); // keys
    EXPECT_EQ(editor->getSelectedGroup(), 1);
    // List 0 is Group and list 1 is Items. Insert, Delete and typed text go to the list with the
    // focus, so a click has to come before the key.
    EXPECT_EQ(editor->getFocusList(), 0);
    editor->AcceptMessage(Message("KeyPress", "-46")); // Delete
    EXPECT_EQ(editor->getGroupNames(), Column({"cups"}));
    // The names and the value lists share their index, so deleting a group has to remove an entry
    // from both.
    EXPECT_EQ(editor->getValueLists().size(), 1u);

    // cups grows by one value through the Items list.
    selectGroup(0);
    EXPECT_EQ(editor->getItemsList().getCount(), 2);
    click(rowOf(editor->getItemsList().getPosition(), 1));
    EXPECT_EQ(editor->getFocusList(), 1);
    editor->AcceptMessage(Message("KeyPress", "-45")); // Insert
    EXPECT_EQ(editor->getValueLists()[0], Column({"chashka", "chashki", ""}));
    // 120 is "x". The inserted row is the one being typed into, without another click.
    editor->AcceptMessage(Message("KeyPress", "120"));
    EXPECT_EQ(editor->getValueLists()[0], Column({"chashka", "chashki", "x"})) << "typing writes through at once";

    // The editor works on its own copy. The field still has both groups although one is already
    // gone from the editor.
    EXPECT_EQ(field->getGroups(0).size(), 2u) << "nothing reaches the level before saving";
    editor->AcceptMessage(Message("Command", "cell_save_exit"));
    EXPECT_EQ(field->getGroups(0).count("keys"), 0u);
    EXPECT_EQ(field->getGroups(1).count("keys"), 0u) << "a deleted group loses its value2 list";
    // The group now has three values but had two "value2" entries, so an empty one is added. The
    // lists keep the same length, and the saved numeral reads "x/".
    EXPECT_EQ(field->getGroups(1)["cups"], Column({"cup", "cups", ""})) << "a grown group is padded";
    EXPECT_EQ(savedGroups(), "cups:chashka/cup,chashki/cups,x/, ");
}

TEST_F(GroupEditorTest, AnInsertedGroupIsShownInTheItemsListWhereverItStands)
{
    open(0);
    selectGroup(0);
    editor->AcceptMessage(Message("KeyPress", "-45")); // a group after cups, before keys
    EXPECT_EQ(editor->getGroupNames(), Column({"cups", "", "keys"}));
    // The selection moves to the inserted row, and the Items list has to follow it. The old index
    // would show cups, and a list not shifted along with the names would show keys.
    EXPECT_EQ(editor->getSelectedGroup(), 1);
    EXPECT_EQ(editor->getItemsList().getCount(), 0) << "the new, empty group, not keys";
    // The codes spell "new"; the name is typed into the selected row of the Group list.
    for (const char* typed : {"110", "101", "119"})
        editor->AcceptMessage(Message("KeyPress", typed));
    EXPECT_EQ(editor->getGroupNames()[1], "new");

    // Its first value.
    click(rowOf(editor->getItemsList().getPosition(), 0));
    // The list has no rows yet, but the click on its first row has given it the focus, so Insert
    // adds a value and not another group.
    editor->AcceptMessage(Message("KeyPress", "-45")); // into the empty Items list
    editor->AcceptMessage(Message("KeyPress", "97"));
    EXPECT_EQ(editor->getValueLists()[1], Column({"a"}));
    // keys moved from index 1 to 2 when the group was inserted, and its values moved with it.
    EXPECT_EQ(editor->getValueLists()[2], Column({"klyuch"}));
    editor->AcceptMessage(Message("Command", "cell_save_exit"));
    // The file has the groups in order of name, not in the editor's order of cups, new, keys.
    EXPECT_EQ(savedGroups(), "cups:chashka/cup,chashki/cups, keys:klyuch/key, new:a/, ");
}

TEST_F(GroupEditorTest, EscapeLeavesNoTraceAndASecondFillStartsAfresh)
{
    open(3);
    selectGroup(0);
    editor->AcceptMessage(Message("KeyPress", "-46"));
    editor->AcceptMessage(Message("Command", "cell_delete_pair"));
    // Empties the queue, so the last message seen next comes from Escape and not from the two
    // deletions.
    widgettest::takeMessages();
    editor->AcceptMessage(Message("KeyPress", "-27"));
    EXPECT_EQ(widgettest::takeMessages().back(), "PopLayer ") << "the key itself is not queued by the editor";
    EXPECT_EQ(field->getGroups(0).size(), 2u);
    EXPECT_EQ(field->getPairs().size(), 3u);
    // The level was loaded from the test folder and saving goes to the developer folder, so a file
    // there would mean that something was saved.
    EXPECT_FALSE(std::filesystem::exists(devFolder.path + "/levels/test.xml")) << "nothing saved";

    // The same widget is filled a second time. The deleted group has to come back from the field,
    // and the old selection must not stay.
    field->AcceptMessage(Message("InitGroupEditor"));
    EXPECT_EQ(editor->getGroupNames(), Column({"cups", "keys"}));
    EXPECT_EQ(editor->getSelectedGroup(), -1);
    EXPECT_EQ(editor->getPairLeft()[2], "p2");
}

TEST_F(GroupEditorTest, TheNamesEditorRewritesTheObjectsRussianNames)
{
    open(0);
    // Without a selected object the names messages change nothing.
    editor->AcceptMessage(Message("NamesClear"));
    EXPECT_EQ(field->findItem("p0")->getNames(0), Column({"grusha", "grushi"}));

    // The pane's top is at 500 and the first entry covers 480 to 500, so 490 is its middle.
    const IPoint onP0(20, 490);
    editor->MouseDown(onP0);
    ASSERT_TRUE(editor->getSelectedEntry());
    EXPECT_TRUE(editor->getEntries()[0].selected);
    editor->MouseUp(onP0);
    editor->MouseDoubleClick(onP0);
    // "Init" has to come first, then one "AddItem" for each name in order, so that the list starts
    // empty.
    EXPECT_EQ(names->take(), Column({"Init ", "AddItem grusha", "AddItem grushi"}));
    EXPECT_EQ(widgettest::takeMessages().back(), "OnSelectItem ");

    // The names editor answers with a clear, one add per name and an end. The results are checked
    // after the end message.
    editor->AcceptMessage(Message("NamesClear"));
    editor->AcceptMessage(Message("NamesAdd", "gruša"));
    editor->AcceptMessage(Message("NamesEnd"));
    EXPECT_EQ(field->findItem("p0")->getNames(0), Column({"gruša"}));
    EXPECT_EQ(editor->getEntries()[0].label, "p0(gruša;)");
    // The names are held twice, in the object's list and in its XML description, and both must
    // change together.
    const TiXmlElement* text = field->findItem("p0")->getDescription()->FirstChildElement("text0");
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->Attribute("value"), "gruša") << "the description is rewritten";

    // An object without names opens the list with one empty row; keys walk the entries.
    editor->AcceptMessage(Message("KeyPress", "-40"));
    EXPECT_EQ(editor->getSelectedEntry(), &editor->getEntries()[1]);
    EXPECT_FALSE(editor->getEntries()[0].selected);
    editor->AcceptMessage(Message("KeyPress", "-13"));
    // p1 has no names, so one "AddItem" with empty data is sent to give the user a row to type in.
    EXPECT_EQ(names->take(), Column({"Init ", "AddItem "}));
}

TEST_F(GroupEditorTest, TheWheelScrollsTheObjectPaneWithinItsEntries)
{
    open(0);
    // MouseWheel gets the amount alone, so the pointer must first be placed over the object pane.
    Core::InputState::setMousePixel(100, 300);
    editor->MouseWheel(-100);
    // The scroll stops at 20 * (12 - 1) = 220, which leaves the last entry at the top of the pane
    // instead of scrolling it out of sight.
    EXPECT_EQ(editor->getObjectScroll(), 220) << "12 entries scroll at most 11 rows";
    // Unscrolled, the middle of entry 11 is at 500 - 220 - 10 = 270. The scroll adds 220, which
    // gives 490, the place p0 had before.
    const IPoint onLast(20, 500 - 20 * 11 - 10 + 220);
    editor->MouseDown(onLast);
    EXPECT_EQ(editor->getSelectedEntry(), &editor->getEntries()[11]);
    // Scrolling back by as much stops at 0, so no gap opens above the first entry.
    editor->MouseWheel(100);
    EXPECT_EQ(editor->getObjectScroll(), 0);
    // The pointer position is shared state and would otherwise stay for the next test.
    Core::InputState::reset();
}

TEST_F(GroupEditorTest, TheWidgetFactoryMakesItByName)
{
    // No level is opened here: registering the types is enough for the factory to find the class
    // by its element name. The caller owns the new widget, hence the unique_ptr.
    RegisterGameTypes();
    TiXmlDocument document;
    document.Parse("<GroupEditorWidget name='EditGroup'/>");
    const std::unique_ptr<GUI::Widget> made(GUI::WidgetFactory::Create(document.RootElement()));
    EXPECT_NE(dynamic_cast<GroupEditorWidget*>(made.get()), nullptr);
}

} // namespace

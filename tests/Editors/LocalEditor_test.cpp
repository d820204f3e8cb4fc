// The names editor on a loaded level: the two panes filled from the objects' names and the
// groups, the clear commands, the write-back into objects and group maps, and the save into the
// level file.
#include "EditedLevelSupport.h"
#include "Editors/LocalEditorWidget.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// The five objects cover the cases apart: "pear" has two Russian names and one English one,
// "blank" has none, "cup1" and "cup2" belong to the group "cups", and "lamp" has an empty Russian
// name beside a real English one. Of the groups, "cups" has more values than objects and a middle
// value without value2, while "keys" has no object at all. The expected columns in the tests are
// derived from exactly this mix.
const char* const kLevel = R"(<level>
  <Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>
  <groups>
    <group name="cups"><numeral value="chashka" value2="cup"/><numeral value="chashki"/><numeral value="chashek" value2="cups"/></group>
    <group name="keys"><numeral value="klyuch" value2="key"/></group>
  </groups>
  <objects>
    <picture textureId="cup" x="10" y="10" objectId="pear"><text0 value="grusha"/><text0 value="grushi"/><text1 value="pear"/></picture>
    <picture textureId="cup" x="20" y="10" objectId="blank"/>
    <picture textureId="cup" x="30" y="10" objectId="cup1" group="cups"><text0 value="ignored"/></picture>
    <picture textureId="cup" x="40" y="10" objectId="lamp"><text0 value=""/><text1 value="lamp"/></picture>
    <picture textureId="cup" x="50" y="10" objectId="cup2" group="cups"/>
  </objects>
</level>)";

using Column = std::vector<std::string>;

class LocalEditorTest : public editortest::EditedLevelTest
{
protected:
    void SetUp() override
    {
        // The qualified call goes straight to SceneTest, so a SetUp in EditedLevelTest would not
        // run here. The level has to be open before "Init", because that message fills the panes
        // from the field.
        scenetest::SceneTest::SetUp();
        openLevel(kLevel, "<ISpySettings/>");
        editor.AcceptMessage(Message("Init"));
    }
    // The id must be one of kLevel's objectIds, since the result of findItem is dereferenced at
    // once.
    ISpyItem& item(const std::string& id) { return *field->findItem(id); }

    // Constructed together with the fixture, before a level is open, so its panes mean nothing
    // until SetUp sends "Init".
    LocalEditorWidget editor {"LocalEditor", nullptr};
};

TEST_F(LocalEditorTest, TheLeftPaneHoldsTheNamesOfObjectsOutsideGroups)
{
    // An object takes as many rows as its longer name list. "pear" has two Russian names against
    // one English, so it fills rows 0 and 1 and the English cell of row 1 is padded with an empty
    // string. "lamp" adds row 2.
    EXPECT_EQ(editor.getLeftRussian(), Column({"grusha", "grushi", ""}));
    EXPECT_EQ(editor.getLeftEnglish(), Column({"pear", "", "lamp"}));
    ASSERT_EQ(editor.getLeftObjects().size(), 3u);
    // The object list runs parallel to the rows, so the second row of "pear" still points at
    // "pear".
    EXPECT_EQ(editor.getLeftObjects()[1], &item("pear"));
    EXPECT_EQ(editor.getLeftObjects()[2], &item("lamp")) << "a nameless object has no row, a grouped one neither";
}

TEST_F(LocalEditorTest, TheRightPaneHoldsGroupValuesWithTheirObjectsInFieldOrder)
{
    EXPECT_EQ(editor.getRightRussian(), Column({"chashka", "chashki", "chashek", "klyuch"}));
    EXPECT_EQ(editor.getRightEnglish(), Column({"cup", "", "cups", "key"})) << "a missing value2 shows empty";
    // The group list has one entry more than there are rows: four values give five entries, the
    // last one empty.
    EXPECT_EQ(editor.getRowGroups(), Column({"cups", "cups", "cups", "keys", ""}));
    const std::vector<ISpyItem*>& shown = editor.getRightObjects();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], &item("cup1"));
    EXPECT_EQ(shown[1], &item("cup2"));
    EXPECT_EQ(shown[2], nullptr) << "fewer objects than values";
    EXPECT_EQ(shown[3], nullptr) << "no object of that group";

    // A click on a row without an object shows no picture.
    EditList& russian = editor.getList(true, false);
    const IPoint position = russian.getPosition();
    for (int row = 0; row < 4; ++row)
    {
        // Rows run downward from the list's position while y grows upward, so row 0 ends one row
        // height below it. Adding 10 puts the click inside the row, above its lower edge.
        const IPoint onRow(position.x + 20, position.y - EditList::kRowHeight * (row + 1) + 10);
        // Checked before the click, so that a change in the row geometry fails here and does not
        // show up as a wrong selection.
        ASSERT_TRUE(russian.isRowAt(onRow, row));
        ASSERT_TRUE(editor.MouseDown(onRow));
        EXPECT_EQ(editor.getSelectedObject(), shown[static_cast<std::size_t>(row)]) << "row " << row;
        editor.MouseUp(onRow);
    }
}

TEST_F(LocalEditorTest, SavingWritesNamesInRowOrderAndRebuildsTheGroupMaps)
{
    // One command writes both panes: the left one into the objects, the right one into the group
    // maps and from there into the file.
    editor.AcceptMessage(Message("Command", "cell_save_exit"));
    EXPECT_EQ(item("pear").getNames(0), Column({"grusha", "grushi"}));
    EXPECT_EQ(item("pear").getNames(1), Column({"pear", ""})) << "two Russian names, two English ones";
    EXPECT_TRUE(item("blank").getNames(0).empty());
    EXPECT_TRUE(item("blank").getNames(1).empty());
    EXPECT_EQ(item("cup1").getNames(0), Column({"ignored"})) << "grouped objects are not touched";
    // Map 0 holds the groups' values and map 1 their value2 texts. The two must stay equally long,
    // so the missing value2 of "chashki" becomes an empty entry in the middle.
    EXPECT_EQ(field->getGroups(1)["cups"], Column({"cup", "", "cups"})) << "as many value2 as values";

    auto document = savedLevel();
    TiXmlElement* group = document->RootElement()->FirstChildElement("groups")->FirstChildElement("group");
    ASSERT_TRUE(group);
    // The second numeral had no value2 in kLevel. A missing attribute would give a null pointer
    // and fail the comparison, so this proves that an empty value2 is really written.
    EXPECT_STREQ(group->FirstChildElement("numeral")->NextSiblingElement("numeral")->Attribute("value2"), "");
    std::string texts;
    for (TiXmlElement* picture = document->RootElement()->FirstChildElement("objects")->FirstChildElement(); picture;
         picture = picture->NextSiblingElement())
        if (std::string(picture->Attribute("objectId")) == "pear")
            for (TiXmlElement* text = picture->FirstChildElement(); text; text = text->NextSiblingElement())
                if (text->ValueStr() != "attributes")
                    texts += text->ValueStr() + "=" + (text->Attribute("value") ? text->Attribute("value") : "?") + " ";
    EXPECT_EQ(texts, "text0=grusha text0=grushi text1=pear text1= ");
}

TEST_F(LocalEditorTest, ClearCommandsEmptyTheirColumnKeepTheRowsAndEscapeWritesNothing)
{
    // The plain commands clear the English column of their pane and those ending in "Gr" the
    // Russian one.
    editor.AcceptMessage(Message("Command", "Clear Left"));
    EXPECT_EQ(editor.getLeftEnglish(), Column({"", "", ""}));
    EXPECT_EQ(editor.getLeftRussian(), Column({"grusha", "grushi", ""}));
    editor.AcceptMessage(Message("Command", "Clear Right Gr"));
    EXPECT_EQ(editor.getRightRussian(), Column({"", "", "", ""}));
    EXPECT_EQ(editor.getRightEnglish(), Column({"cup", "", "cups", "key"}));

    editor.AcceptMessage(Message("KeyPress", "-27"));
    // A save at this point would have stored two empty names, one for each of the object's rows.
    EXPECT_EQ(item("pear").getNames(1), Column({"pear"})) << "Escape keeps the objects as they were";
    EXPECT_EQ(field->getGroups(0)["keys"], Column({"klyuch"}));

    // The panes still hold the earlier clears after Escape, so these two commands empty the
    // remaining columns and the save below writes nothing but empty strings.
    editor.AcceptMessage(Message("Command", "Clear Right"));
    editor.AcceptMessage(Message("Command", "Clear Left Gr"));
    EXPECT_EQ(editor.getLeftRussian(), Column({"", "", ""}));
    EXPECT_EQ(editor.getRightEnglish(), Column({"", "", "", ""}));
    editor.AcceptMessage(Message("Command", "cell_save_exit"));
    EXPECT_EQ(item("lamp").getNames(1), Column({""}));
    // Cleared rows are written as empty values and not dropped: the group keeps its three entries.
    EXPECT_EQ(field->getGroups(0)["cups"], Column({"", "", ""}));

    // An "Init" on a level without groups or names leaves both panes empty.
    field->Clear();
    field->getGroups(0).clear();
    editor.AcceptMessage(Message("Init"));
    EXPECT_TRUE(editor.getLeftObjects().empty());
    // The closing empty entry is there even when no row comes before it.
    EXPECT_EQ(editor.getRowGroups(), Column({""}));
}

TEST_F(LocalEditorTest, TheWheelScrollsThePaneUnderTheMouseWithinItsRows)
{
    Core::InputState::setMousePixel(100, 300);
    editor.MouseWheel(-1);
    // One notch moves the pane by 30. Five more would bring it to 180, but the limit is 40.
    EXPECT_EQ(editor.getScrollLeft(), 30);
    editor.MouseWheel(-5);
    EXPECT_EQ(editor.getScrollLeft(), 40) << "three rows scroll at most two rows' height";
    editor.MouseWheel(10);
    EXPECT_EQ(editor.getScrollLeft(), 0);
    Core::InputState::setMousePixel(500, 300);
    editor.MouseWheel(-1);
    EXPECT_EQ(editor.getScrollRight(), 30);
    EXPECT_EQ(editor.getScrollLeft(), 0);
    // The mouse position is static state, so it is put back for the tests that follow.
    Core::InputState::reset();
}

TEST_F(LocalEditorTest, TheWidgetFactoryMakesItByName)
{
    RegisterGameTypes();
    TiXmlDocument document;
    document.Parse("<LocalEditorWidget name='LocalEditorWidget'/>");
    const std::unique_ptr<GUI::Widget> made(GUI::WidgetFactory::Create(document.RootElement()));
    // The widget already exists and belongs to the unique_ptr, so emptying the factory does not
    // touch it and leaves no registered types behind for other tests.
    GUI::WidgetFactory::clear();
    EXPECT_NE(dynamic_cast<LocalEditorWidget*>(made.get()), nullptr);
}

} // namespace

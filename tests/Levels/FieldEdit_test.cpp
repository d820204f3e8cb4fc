// The field as the level editor: entering edit mode, the selection keys, the toolbar's commands
// (toggles, insert and delete through the popup), the edit-mode mouse, saving the level file and
// the editor's drawing.
#include "../Editors/EditedLevelSupport.h"
#include "Core/App/InputState.h"
#include "Levels/FieldEditorState.h"
#include "Levels/ISpyWidget.h"
#include "Platform/Events.h"

#include <tinyxml.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The tests drive the field's level editor from outside, through "KeyPress" and "Command" messages
// and mouse calls, and check the objects, the selection, the panels, the saved file and the
// drawing. The fixture loads this level and the toolbar below before each test, and key code -113
// switches edit mode on and off. The objects, their attribute panels and the selected index have
// to stay in step through each command, which is why many tests compare all three. The object c
// names a as its parent, so deleting a also tests links to an object that is gone. Saving goes to
// the developer folder and leaves the loaded file alone.
const char* const kLevel = R"(<level>
  <Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>
  <keep note="stays"/>
  <multinames><multiname objectId="a"><name value="alpha"/></multiname></multinames>
  <objects>
    <picture textureId="cup" x="100" y="100" objectId="a"><text1 value="apple"/><text0 value="Apfel"/></picture>
    <picture textureId="cup" x="300" y="100" objectId="b"/>
    <picture textureId="cup" x="100" y="300" objectId="c"><attributes parentID="a"/></picture>
  </objects>
</level>)";

// Tests rely on these values: key 66 runs show_blick, and the insert cell covers (10, 30) to (42,
// 46) on the screen. Five clicks are allowed, so a single miss does not block the mouse. The type
// "General" supplies the panel rows, among them the "group" row that the tests edit.
const char* const kToolbar = R"(<ISpySettings>
  <Editor>
    <cell x="10" y="10" width="32" height="16" texID="#cell_save" command="SaveLevel" bool="false" state="false" key="-113"/>
    <cell x="10" y="30" width="32" height="16" texID="#cell_insert" command="cell_insert" bool="false" state="false" key="-45"/>
    <cell x="10" y="50" width="32" height="16" texID="#cell_delete" command="show_blick" bool="true" state="false" key="66"/>
  </Editor>
  <ClickModerator><MaxClicks value="5"/><Penalty value="3"/><ControlPeriod value="5"/></ClickModerator>
  <Types><Type name="General"><item name="x" type="int" value="0"/><item name="group" type="string" value="optionality_"/></Type></Types>
</ISpySettings>)";

class FieldEdit : public editortest::EditedLevelTest
{
protected:
    void SetUp() override
    {
        editortest::EditedLevelTest::SetUp();
        loadLevel(kLevel, kToolbar);
    }
    // Control and the input state are kept outside the field, so they are put back here; a test
    // that ends early would otherwise leave Control held for the next one.
    void TearDown() override
    {
        Platform::setControlHeld(false);
        Core::InputState::reset();
        editortest::EditedLevelTest::TearDown();
    }
    void key(int code) { field->AcceptMessage(Message("KeyPress", std::to_string(code))); }
    // Without withPress the message has no "press" variable at all, which a toggle reads as off;
    // press is then ignored.
    void command(const std::string& name, bool withPress = false, bool press = false)
    {
        Message order("Command", name);
        if (withPress)
            order.getVariables().setBool("press", press);
        field->AcceptMessage(order);
    }
    // Each id is followed by a space, the last one too, so the expected texts end with a space.
    std::string ids()
    {
        std::string text;
        for (const auto& item : field->getItems())
            text += item->getObjectId() + " ";
        return text;
    }
};

} // namespace

TEST_F(FieldEdit, F2NeedsDevModeAndObjectsAndTheSelectionStaysOnAnObject)
{
    gameInfo.setGlobalBool("DevMode", false);
    key(-113);
    EXPECT_FALSE(editMode) << "without DevMode F2 is no developer key";

    gameInfo.setGlobalBool("DevMode", true);
    key(-113);
    ASSERT_TRUE(editMode);
    EXPECT_EQ(field->getSelected(), 0);
    EXPECT_EQ(field->getAttributePanels().size(), 3u) << "one panel per object";
    key(-113);
    EXPECT_FALSE(editMode);

    // Clear removes the objects, so edit mode has nothing to select: the key is ignored and the
    // selection is -1.
    field->Clear();
    key(-113);
    EXPECT_FALSE(editMode) << "a level without objects cannot be edited";
    EXPECT_EQ(field->getSelected(), -1);
}

// Page Up and Page Down only move the selection, and wrap around at the ends. Home and End move
// the selected object itself by one place and stop at the ends.
TEST_F(FieldEdit, PageKeysWrapAndHomeEndReorderWithThePanels)
{
    key(-113);
    key(-33);
    EXPECT_EQ(field->getSelected(), 2) << "Page Up on the first selects the last";
    key(-34);
    EXPECT_EQ(field->getSelected(), 0) << "Page Down on the last selects the first";

    // The address is kept to show that the panel moves along with its object. A panel rebuilt or
    // left in its old place would fail the comparison below.
    AttributePanel* panelOfA = field->getAttributePanels()[0].get();
    key(-36);
    EXPECT_EQ(ids(), "a b c ") << "Home on the first changes nothing";
    key(-35);
    EXPECT_EQ(ids(), "b a c ");
    EXPECT_EQ(field->getSelected(), 1) << "the selection follows the object";
    EXPECT_EQ(field->getAttributePanels()[1].get(), panelOfA);
    // The first press moves a from the middle to the end, and the second finds it there already.
    key(-35);
    key(-35);
    EXPECT_EQ(ids(), "b c a ") << "End on the last changes nothing";
    key(-36);
    EXPECT_EQ(ids(), "b a c ");
}

// A toggle takes its new value from "press", so sending the same command twice gives the same
// result. Only a hot key flips, and what it flips is the state kept in its cell.
TEST_F(FieldEdit, TogglesFollowPressAndSwitchOffWithoutIt)
{
    key(-113);
    command("strelki_down", true, false);
    command("strelki_up", true, false);
    command("show_blick", true, true);
    command("move_object", true, true);
    command("cell_effect_center", true, true);
    command("show_general_window");
    EXPECT_FALSE(field->isShowingBeforeSelection());
    EXPECT_FALSE(field->isShowingAfterSelection());
    EXPECT_TRUE(editHighlight);
    EXPECT_TRUE(editMoveTool);
    EXPECT_TRUE(editEffectCentre);
    EXPECT_FALSE(editGeneralWindow) << "no \"press\": off";

    // A hot key runs its cell's command through the field; the cell flips its own state each time.
    key(66);
    // The command above had set the flag without touching the cell, whose state was still false.
    // The first key press therefore turns the cell on and leaves the flag true; the second turns
    // both off.
    EXPECT_TRUE(editHighlight);
    key(66);
    EXPECT_FALSE(editHighlight);
}

// The toolbar command only opens the popup. The change itself comes with the second message, whose
// "press" is the answer yes, and the tests may send that one directly.
TEST_F(FieldEdit, InsertCopiesTheSelectedObjectBeforeItAndDeleteKeepsOneObject)
{
    key(-113);
    key(-34); // b
    command("cell_insert");
    ASSERT_TRUE(field->getPopup().isVisible()) << "the popup asks first";
    command("InsertObject", true, true);
    EXPECT_EQ(ids(), "a b b c ");
    // The copy goes in at the selected index 1 and pushes the original to 2, so the selection
    // moves on by one to stay with the original.
    EXPECT_EQ(field->getSelected(), 2) << "the copied object stays selected, the copy lies above it";
    EXPECT_EQ(field->getAttributePanels().size(), 4u);
    EXPECT_NE(field->getItems()[1].get(), field->getItems()[2].get());

    // Two steps up lead from index 2 to 0, the object a.
    key(-33);
    key(-33);
    command("DeleteObject", true, true); // a, which c names as its parent
    EXPECT_EQ(ids(), "b b c ");
    EXPECT_EQ(field->getItems()[2]->getParent(), nullptr) << "no link to a deleted object";
    // After the delete the selection is still at index 0, so Page Up wraps to c at index 2.
    // Deleting c leaves two objects, and the selection falls back to 1.
    key(-33);
    EXPECT_EQ(field->getSelected(), 2);
    command("DeleteObject", true, true);
    EXPECT_EQ(field->getSelected(), 1) << "deleting the last moves the selection to the new last";
    command("DeleteObject", true, true);
    EXPECT_EQ(ids(), "b ");
    // The popup opened by cell_insert above is replaced by a fresh, hidden one; otherwise the
    // check could not tell whether cell_delete opened it.
    field->getPopup() = EditorPopup();
    command("cell_delete");
    EXPECT_FALSE(field->getPopup().isVisible()) << "the last object is never offered for deleting";
    // The limit also holds when the confirmed command arrives without the popup having asked.
    command("DeleteObject", true, true);
    EXPECT_EQ(ids(), "b ");
    EXPECT_EQ(field->getAttributePanels().size(), 1u);
}

// Deleting a clears the link from c at once, but the attributes of c still name a as parent. The
// rebuild triggered by "ApplyChange" looks the name up, reports it and keeps c in the level.
TEST_F(FieldEdit, ARebuildReportsParentsThatNoLongerExistAndADropListChoiceReachesThePanel)
{
    key(-113);
    command("DeleteObject", true, true); // a, the parent of c
    field->AcceptMessage(Message("ApplyChange"));
    EXPECT_EQ(log.count("No parent exist: a"), 1u) << "reported, editing goes on";
    EXPECT_EQ(ids(), "b c ");

    // The message data names the row and "value" holds the choice. It goes to the panel of the
    // selected object, here index 0.
    Message choice("OnSelectInCombobox", "group");
    choice.getVariables().setString("value", "spoons");
    field->AcceptMessage(choice);
    EXPECT_EQ(field->getAttributePanels()[0]->findRow("group")->getValue(), "spoons");
}

// A press is offered in a fixed order: the visible popup, then the panels and toolbar, then the
// scene. The first two consume it and return true; a press on the scene returns false even when it
// selects an object.
TEST_F(FieldEdit, PressesGoToThePopupListsAndToolbarBeforeTheScene)
{
    key(-113);
    // The visible popup takes every press.
    field->getPopup().open("DeleteObject", "sure?", IPoint(500, 500), Color(255, 200, 200));
    // The point is far from the popup at (500, 500), yet the press is consumed and the selection
    // stays as it was.
    EXPECT_TRUE(field->MouseDown(IPoint(700, 150)));
    EXPECT_EQ(field->getSelected(), 0);
    field->getPopup() = EditorPopup();

    // A toolbar cell (screen (10, 30)) takes the press; its release runs the command.
    EXPECT_TRUE(field->MouseDown(IPoint(20, 35)));
    field->MouseUp(IPoint(20, 35));
    EXPECT_TRUE(field->getPopup().isVisible()) << "cell_insert opened the popup";
    field->getPopup() = EditorPopup();

    // The scene: the topmost object under the field point is selected; the rubber band starts.
    const IPoint onB(300 + 157 + 5, 105);
    EXPECT_FALSE(field->MouseDown(onB));
    EXPECT_EQ(field->getSelected(), 1);
    EXPECT_TRUE(field->isDragging());
    field->MouseUp(onB);
    EXPECT_FALSE(field->isDragging());

    // With Control held the hit object's id is pasted into the selected panel's edited row instead.
    field->getAttributePanels()[1]->findRow("group")->setFocus(true);
    Platform::setControlHeld(true);
    EXPECT_FALSE(field->MouseDown(IPoint(100 + 157 + 5, 105)));
    EXPECT_EQ(field->getSelected(), 1);
    EXPECT_EQ(field->getAttributePanels()[1]->findRow("group")->getValue(), "a");
    Platform::setControlHeld(false);

    // A press on no object is a miss.
    EXPECT_FALSE(field->MouseDown(IPoint(700, 550)));
    EXPECT_EQ(field->getModerator()->recordedMisses(), 1u);
}

// The save starts from the level file and replaces the sections the editor owns, so foreign
// elements such as "keep" survive. The result is written to the developer folder.
TEST_F(FieldEdit, SaveLevelRewritesObjectsAndGroupsAndKeepsTheRest)
{
    // A second "groups" section is read with the first; the save leaves one, or the old values would come back.
    std::string twoSections = kLevel;
    twoSections.insert(twoSections.find("<objects>"), R"(<groups><group name="old"/></groups><groups><group name="older"/></groups>)");
    filetest::writeFile("levels/test.xml", twoSections);
    field->getItems().push_back(std::make_unique<leveltest::ClickableItem>("GolfBall", IRect(0, 0, 5, 5)));
    // The index is the language and the list holds the forms for growing numbers. In the file each
    // "numeral" is one form, with "value" for language 0 and "value2" for language 1.
    field->getGroups(0)["spoons"] = {"Loeffel", "Loeffeln"};
    field->getGroups(1)["spoons"] = {"spoon", "spoons"};
    field->getPairs().push_back(ItemPair {"a", "b"});
    key(-113);
    key(-35); // a moves behind b
    command("SaveLevel");

    auto document = savedLevel();
    TiXmlElement* root = document->RootElement();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->FirstChildElement("keep")) << "elements the editor does not write stay";
    EXPECT_TRUE(root->FirstChildElement("Resources"));
    EXPECT_FALSE(root->FirstChildElement("multinames"));
    std::string written;
    for (TiXmlElement* e = root->FirstChildElement("objects")->FirstChildElement(); e; e = e->NextSiblingElement())
        written += std::string(e->Attribute("objectId") ? e->Attribute("objectId") : "?") + "="
                   + (e->Attribute("name") ? e->Attribute("name") : "") + " ";
    // The object a has the names "Apfel" for language 0 and "apple" for language 1, and the first
    // is written. Objects without a name get an empty text here.
    EXPECT_EQ(written, "b= a=Apfel c= ") << "new order, no GolfBall, the first name of language 0";

    // Groups and pairs: made when missing, groups first.
    TiXmlElement* groups = root->FirstChildElement("groups");
    ASSERT_TRUE(groups);
    TiXmlElement* pairs = root->FirstChildElement("pairs");
    ASSERT_TRUE(pairs);
    bool groupsFirst = false;
    // The walk stops at whichever of the two elements comes first and notes whether it was the
    // groups.
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        if (e == groups || e == pairs)
        {
            groupsFirst = e == groups;
            break;
        }
    EXPECT_TRUE(groupsFirst);
    TiXmlElement* numeral = groups->FirstChildElement("group")->FirstChildElement("numeral");
    EXPECT_STREQ(numeral->Attribute("value"), "Loeffel");
    EXPECT_STREQ(numeral->NextSiblingElement("numeral")->Attribute("value2"), "spoons");
    EXPECT_STREQ(pairs->FirstChildElement("pair")->Attribute("objectId2"), "b");

    EXPECT_EQ(filetest::readFile("levels/test.xml"), twoSections) << "the game's data stays as it was";
    EXPECT_FALSE(groups->NextSiblingElement("groups"));
    EXPECT_EQ(std::string(groups->FirstChildElement("group")->Attribute("name")), "spoons");

    // The saved file loads again as the level it was: with "DevMode" the developer copy comes first.
    field->LoadLevel(info);
    // The game's own file still lists a first, so this order can only come from the saved copy.
    EXPECT_EQ(ids(), "b a c ");
    EXPECT_EQ(field->getGroups(1)["spoons"], std::vector<std::string>({"spoon", "spoons"}));
}

// Each failed save adds one line to the log, and the expected number grows through the test: two
// for the vanished file, one for the absolute path and one without "DevMode". The developer folder
// must stay without a "levels" directory throughout.
TEST_F(FieldEdit, SavesThatCannotReadOrWriteTheLevelWriteNothingAndSaySo)
{
    key(-113);
    const auto failures = [&] { return log.count("The level file could not be written"); };
    std::filesystem::remove("levels/test.xml"); // vanished after loading
    EXPECT_FALSE(field->SaveLevel());
    EXPECT_FALSE(field->SaveGroups());
    EXPECT_EQ(failures(), 2u);
    EXPECT_FALSE(std::filesystem::exists(devFolder.path + "/levels"));

    filetest::writeFile("levels/test.xml", kLevel);
    // The level file has to be given relative to the data folder. An absolute path is refused
    // although the file exists and can be read.
    info.file = (folder.path() / "levels" / "test.xml").string(); // absolute
    EXPECT_FALSE(field->SaveLevel());
    EXPECT_EQ(failures(), 3u);

    // Without "DevMode" (switched off after loading) the editors write nowhere.
    info.file = "levels/test.xml";
    gameInfo.setGlobalBool("DevMode", false);
    EXPECT_FALSE(field->SaveGroups());
    EXPECT_EQ(failures(), 4u);
    EXPECT_FALSE(std::filesystem::exists(devFolder.path + "/levels"));
    EXPECT_EQ(filetest::readFile("levels/test.xml"), kLevel);
}

// The device records each call as text, and the checks compare whole calls. A change of size,
// colour or argument order in the drawing therefore shows up here.
TEST_F(FieldEdit, TheEditorDrawsItsSidePanelSelectionAndRubberBand)
{
    device.clearCalls();
    field->DrawEditor();
    EXPECT_TRUE(device.callTexts().empty()) << "nothing outside edit mode";

    key(-113);
    // The press hits no object, so the first object stays selected and its frame is drawn together
    // with the rubber band.
    field->MouseDown(IPoint(700, 550)); // starts the rubber band
    device.clearCalls();
    field->DrawEditor();
    const std::vector<std::string> calls = device.callTexts();
    const auto has = [&](const std::string& text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); };
    EXPECT_TRUE(has("DrawQuad(0 0 0, 155 0 0, 0 768 0, 155 768 0, 0xFF646464, 0xFF646464, 0xFF646464, 0xFF646464, 0, 1, 0, 1)"))
        << "the grey side panel";
    EXPECT_TRUE(has("SetColor(0xC80000FF)")) << "the selection frame";
    EXPECT_TRUE(has("SetColor(0xFFFFFF00)")) << "the rubber band";
}

// Both objects have the same translation point and differ in the type "Moving2". The second cross
// therefore depends on the type, not on the point being set.
TEST_F(FieldEdit, TheEffectCentreOfASwingingObjectAlsoMarksItsPivot)
{
    filetest::writeFile("levels/swing.xml", R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources><objects>
      <picture textureId="cup" x="300" y="200" objectId="m"><attributes type="Moving2" TranslationPointX="10" TranslationPointY="20"/></picture>
      <picture textureId="cup" x="100" y="100" objectId="n"><attributes TranslationPointX="10" TranslationPointY="20"/></picture>
    </objects></level>)");
    info.file = "levels/swing.xml";
    field->LoadLevel(info);
    key(-113);
    command("cell_effect_center", true, true);
    // The record is emptied before each drawing, and only lines in the red of the crosses are
    // kept. The search at position 0 tests whether the call begins with "DrawLine(".
    const auto redLines = [&] {
        device.clearCalls();
        field->DrawEditor();
        std::vector<std::string> lines;
        for (const std::string& call : device.callTexts())
            if (call.rfind("DrawLine(", 0) == 0 && call.find("0xFFFF0A0A") != std::string::npos)
                lines.push_back(call);
        return lines;
    };
    const std::vector<std::string> swinging = redLines();
    // A cross is made of four lines, with the centre first, so index 4 is the first line of the
    // pivot's cross.
    ASSERT_EQ(swinging.size(), 8u) << "the centre cross and the pivot cross";
    // The pivot: the position (300, 200) moved by (10, 20); its first line runs from (309, 219) to (315, 219).
    EXPECT_NE(swinging[4].find("309.5"), std::string::npos) << swinging[4];
    EXPECT_NE(swinging[4].find("315.5"), std::string::npos) << swinging[4];
    EXPECT_NE(swinging[4].find("219.5"), std::string::npos) << swinging[4];
    key(-34);
    EXPECT_EQ(redLines().size(), 4u) << "other objects show their centre only";
}

// Orders hold plain pointers to the objects, so a delete has to take the object out of the orders
// and out of its children's links as well as out of the list.
TEST_F(FieldEdit, ADeletedObjectLeavesNothingBehindWhenPlayGoesOn)
{
    const auto ordersWith = [&](const ISpyItem* item) {
        int count = 0;
        for (const ISpyOrder& order : field->getOrders())
            count += static_cast<int>(std::count(order.objects.begin(), order.objects.end(), item));
        return count;
    };
    // After the delete this pointer serves only as an address to compare with and must not be
    // followed.
    const ISpyItem* a = field->findItem("a");
    ASSERT_GT(ordersWith(a), 0) << "the fixture orders the object";
    key(-113);
    command("DeleteObject", true, true); // a, the parent of c
    EXPECT_EQ(ordersWith(a), 0);
    EXPECT_EQ(field->findItem("c")->getParent(), nullptr);
    key(-113);
    ASSERT_FALSE(editMode);
    // Play goes on over the level without the object (the sanitizers watch for stale pointers).
    field->MouseMove(IPoint(300, 300));
    field->Update(0.5f);
    field->DrawScene();
}

// Without "DevMode" the editor's settings are skipped, so the toolbar is empty and the level is
// loaded for play only. The first key press in developer mode makes up for both before editing
// starts.
TEST_F(FieldEdit, DevModeSwitchedOnAfterLoadingReadsTheLevelAgainForEditing)
{
    gameInfo.setGlobalBool("DevMode", false);
    field->LoadSettings(settingsRoot(kToolbar));
    field->LoadLevel(info);
    ASSERT_TRUE(toolbarCells.empty());
    // The developer folder's copy, which a developer run reads first.
    std::filesystem::create_directories(devFolder.path + "/levels");
    // The copy has other ids than the game's file, so the list after the key press shows which of
    // the two was read.
    filetest::writeFile(devFolder.path + "/levels/test.xml", R"(<level><Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>
      <objects><picture textureId="cup" x="5" y="5" objectId="d"/><picture textureId="cup" x="50" y="5" objectId="e"/></objects></level>)");
    gameInfo.setGlobalBool("DevMode", true);
    gameInfo.setGlobalBool("TEST_ISPY_MODE", true); // read again with the edit load (a play start needs a complexity map)
    key(-113);
    ASSERT_TRUE(editMode);
    EXPECT_EQ(log.count("the level is read again for editing"), 1u);
    EXPECT_EQ(ids(), "d e ");
    EXPECT_EQ(toolbarCells.size(), 3u) << "the editor's settings are read too";
    EXPECT_EQ(field->getAttributePanels().size(), 2u);
    // Edit mode is left and entered again; a second reading would throw away the changes made so
    // far.
    key(-113);
    key(-113);
    EXPECT_EQ(log.count("the level is read again for editing"), 1u) << "once read for editing, it stays";
}

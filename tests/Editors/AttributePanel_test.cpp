// The editor's attribute panel and object list on a loaded level: filling the rows from an
// object's description and type, writing them back with Apply, the type list, moving and turning
// the object in move mode, dragging the panel, and the object list's selection and scrolling.
#include "EditedLevelSupport.h"
#include "Core/App/InputState.h"
#include "Editors/AttributePanel.h"
#include "Editors/EditorObjectList.h"
#include "Levels/FieldEditorState.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// The three objects cover three starting states: "a" has a type the settings know, "b" a type they
// lack plus an extra child that must survive writing, and "c" no attributes element at all. The
// tests address items and panels by this order, 0 to 2.
const char* const kAttributePanelLevel = R"(<level>
  <Resources><texture2D id="cup" path="levels/pics/cup.png"/></Resources>
  <objects>
    <picture textureId="cup" x="100" y="100" objectId="a" name="apple"><text0 value="apple"/><attributes type="Swing" speed="2" note="n"/></picture>
    <picture textureId="cup" x="300" y="100" objectId="b"><extra value="kept"/><attributes type="Mystery" speed="9"/></picture>
    <picture textureId="cup" x="100" y="300" objectId="c"/>
  </objects>
</level>)";

// The value "optionality_" marks a row as optional with an empty default, so an empty "name" or
// "note" is left out when written. "label" has a plain empty default and is therefore required.
// "Empty" declares no rows, which lets a test see a type's attributes disappear.
const char* const kAttributePanelSettings = R"(<ISpySettings>
  <Types>
    <Type name="General">
      <item name="name" type="string" value="optionality_"/>
      <item name="x" type="int" value="0"/>
      <item name="y" type="int" value="0"/>
      <item name="angle" type="float" value="0"/>
    </Type>
    <Type name="Swing">
      <item name="speed" type="float" value="1"/>
      <item name="note" type="string" value="optionality_"/>
      <item name="label" type="string" value=""/>
    </Type>
    <Type name="Empty"/>
  </Types>
</ISpySettings>)";

// Counts its turns; each turn adds 1.5 degrees.
class TurningItem : public leveltest::ClickableItem
{
public:
    TurningItem() : leveltest::ClickableItem("turner", IRect(0, 0, 10, 10)) {}
    // Returns the total angle, not the step, so a caller must store the result rather than add it:
    // after 11 net clockwise turns it gives 16.5.
    float AdjustAngle(bool clockwise) override
    {
        turns += clockwise ? 1 : -1;
        return 1.5f * static_cast<float>(turns);
    }
    int turns = 0;
};

class PanelTest : public editortest::EditedLevelTest
{
protected:
    void SetUp() override
    {
        scenetest::SceneTest::SetUp();
        openLevel(kAttributePanelLevel, kAttributePanelSettings);
    }
    // Key states are global and one test leaves numpad 5 held, so they are reset here before
    // another test reads them.
    void TearDown() override
    {
        Core::InputState::reset();
        editortest::EditedLevelTest::TearDown();
    }
    AttributePanel& panel(std::size_t index) { return *field->getAttributePanels()[index]; }
    // Looks the item up afresh on each call. Apply replaces the object, so a reference kept from
    // before it no longer names the field's item.
    ISpyItem& item(std::size_t index) { return *field->getItems()[index]; }
    static std::string rowNames(AttributePanel& p)
    {
        std::string text;
        for (AttributeRow& row : p.getRows())
            text += row.getDesc().name + "=" + row.getValue() + " ";
        return text;
    }
    // A screen point of the panel's own coordinates.
    static IPoint onPanel(const IPoint& point)
    {
        // panelPosition is one position for the panels, held in floats and cut to whole pixels
        // here. It is read at the time of the call, so a point computed before a drag is stale
        // after it.
        return IPoint(point.x + static_cast<int>(panelPosition.x), point.y + static_cast<int>(panelPosition.y));
    }
    void clickApply(AttributePanel& p)
    {
        const IPoint at = onPanel(IPoint(p.getApplyButton().rect().x, p.getApplyButton().rect().y));
        EXPECT_TRUE(p.MouseDown(at));
        p.MouseUp(at);
    }
};

TEST_F(PanelTest, RowsAreTheGeneralOnesThenTheTypesAndAnUnknownTypeShowsEmpty)
{
    AttributePanel& a = panel(0);
    EXPECT_EQ(a.getTypeName(), "Swing");
    EXPECT_EQ(a.getGeneralCount(), 4);
    EXPECT_EQ(rowNames(a), "name=apple x=100 y=100 angle=0 speed=2 note=n label= ");
    EXPECT_EQ(a.getRows()[0].getRect().y, -20);
    EXPECT_EQ(a.getRows()[4].getRect().y, -100) << "rows hang below the panel's origin";
    EXPECT_EQ(a.getRows()[4].getRect().x, 100);
    std::string types;
    for (const EditorCell& cell : a.getTypeList().getButtons())
        types += cell.command + " ";
    // The list does not follow the order of the settings, where Swing comes before Empty; the type
    // list test relies on Swing being button 1.
    EXPECT_EQ(types, "Empty Swing ") << "every type but General";

    EXPECT_EQ(panel(1).getTypeName(), "Empty") << "\"Mystery\" is no type of the table";
    EXPECT_EQ(rowNames(panel(1)), "name= x=300 y=100 angle=0 ");

    // An object without "attributes" gets an empty element and keeps the panel's type.
    EXPECT_TRUE(item(2).getDescription()->FirstChildElement("attributes"));
    EXPECT_EQ(panel(2).getTypeName(), "Empty");

    // Choosing a type takes its rows' values from the current description, defaults elsewhere.
    panel(1).setObject(&item(1), "Swing");
    // speed=9 comes from the description although the type recorded there is "Mystery": values are
    // matched by row name, not by type.
    EXPECT_EQ(rowNames(panel(1)), "name= x=300 y=100 angle=0 speed=9 note= label= ");
}

TEST_F(PanelTest, ApplyWritesTheRowsRebuildsTheObjectAndNeedsEveryRowValid)
{
    AttributePanel& a = panel(0);
    a.findRow("x")->setValue("120");
    a.findRow("note")->setValue("");
    clickApply(a);
    ISpyItem& rebuilt = item(0);
    EXPECT_EQ(rebuilt.GetPosition().x, 120) << "the field rebuilt the object from the description";
    TiXmlElement* description = rebuilt.getDescription();
    TiXmlElement* attributes = description->FirstChildElement("attributes");
    ASSERT_TRUE(attributes);
    EXPECT_STREQ(attributes->Attribute("type"), "Swing");
    EXPECT_STREQ(attributes->Attribute("speed"), "2");
    EXPECT_FALSE(attributes->Attribute("note")) << "an optional empty value is not written";
    ASSERT_TRUE(attributes->Attribute("label")) << "a required one is, even empty";
    EXPECT_STREQ(attributes->Attribute("label"), "");
    EXPECT_EQ(panel(0).getObject(), &rebuilt) << "the panel shows the rebuilt object";

    // A row that does not check blocks Apply: no write, no rebuild.
    panel(0).findRow("y")->setValue("high");
    // Kept to compare identity: a rebuild would put another object in this slot, even if its
    // position came out the same.
    ISpyItem* before = &item(0);
    clickApply(panel(0));
    EXPECT_EQ(&item(0), before);
    EXPECT_EQ(item(0).GetPosition().y, 100);

    // A type without rows drops the "attributes" element; an emptied general value its attribute.
    AttributePanel& b = panel(1);
    b.findRow("angle")->setValue("");
    // Writes without going through Apply, so the field rebuilds nothing and item(1) stays the same
    // object. The panel had fallen back to "Empty", so the unknown type's speed="9" is lost with
    // its element.
    b.writeDescription(item(1).getDescription());
    EXPECT_FALSE(item(1).getDescription()->FirstChildElement("attributes"));
    EXPECT_FALSE(item(1).getDescription()->Attribute("angle"));
    EXPECT_STREQ(item(1).getDescription()->Attribute("x"), "300");
    ASSERT_TRUE(item(1).getDescription()->FirstChildElement("extra")) << "children the rows do not stand for stay";
}

TEST_F(PanelTest, TheNameRowWritesTheFirstNameAndAnEmptyNameClearsBothLists)
{
    AttributePanel& a = panel(0);
    // This fills the second name list, which a new first name leaves alone; it must come back as
    // the "text1" child when the names are stored.
    item(0).getNames(1) = {"apple-en"};
    a.findRow("name")->setValue("pear");
    a.writeDescription(item(0).getDescription());
    EXPECT_EQ(item(0).getNames(0), std::vector<std::string>({"pear"}));
    TiXmlElement* description = item(0).getDescription();
    EXPECT_STREQ(description->Attribute("name"), "pear");
    ASSERT_TRUE(description->FirstChildElement("text1")) << "the names were stored again";
    EXPECT_STREQ(description->FirstChildElement("text1")->Attribute("value"), "apple-en");

    a.findRow("name")->setValue("");
    a.writeDescription(item(0).getDescription());
    EXPECT_TRUE(item(0).getNames(0).empty());
    EXPECT_TRUE(item(0).getNames(1).empty());
    EXPECT_FALSE(item(0).getDescription()->Attribute("name"));
}

TEST_F(PanelTest, TheTypeListSwitchesTheRowsWithoutWritingTheType)
{
    AttributePanel& c = panel(2);
    EditorCellList& list = c.getTypeList();
    const IPoint title = onPanel(IPoint(100 + 79 + 5, 10));
    ASSERT_TRUE(c.MouseDown(title));
    c.MouseUp(title);
    ASSERT_TRUE(list.isOpen());
    // Button 1, because the list runs "Empty", "Swing". Cell rectangles are in panel coordinates,
    // hence onPanel, and the offset of 2 puts the press inside the cell.
    const EditorCell& swing = list.getButtons()[1];
    const IPoint choice = onPanel(IPoint(swing.rect.x + 2, swing.rect.y + 2));
    ASSERT_TRUE(c.MouseDown(choice));
    c.MouseUp(choice);
    EXPECT_EQ(c.getTypeName(), "Swing");
    EXPECT_EQ(rowNames(c), "name= x=100 y=300 angle=0 speed=1 note= label= ");
    EXPECT_FALSE(item(2).getDescription()->FirstChildElement("attributes")->Attribute("type")) << "written on Apply only";
}

TEST_F(PanelTest, MoveModeNudgesDragsAndTurnsTheObjectAndTheRowsFollow)
{
    // In this mode the arrow keys move the object by one pixel; with it off they walk the rows, as
    // the panel dragging test shows.
    editMoveTool = true;
    AttributePanel& a = panel(0);
    for (int key : {-39, -39, -38, -37, -40, -40})
        a.AcceptMessage(Message("KeyPress", std::to_string(key)));
    // Two Right and one Left give 100 + 2 - 1 = 101; one Up and two Down give 100 + 1 - 2 = 99,
    // since y grows upwards.
    EXPECT_EQ(item(0).GetPosition(), IPoint(101, 99));
    EXPECT_EQ(a.findRow("x")->getValue(), "101");
    EXPECT_EQ(a.findRow("y")->getValue(), "99");

    // The press need not hit the object: the drag applies the mouse's movement, here +5 and -3, so
    // (101, 99) becomes (106, 96).
    EXPECT_TRUE(a.MouseDown(IPoint(500, 500)));
    a.MouseMove(IPoint(505, 497));
    EXPECT_EQ(item(0).GetPosition(), IPoint(106, 96)) << "the object follows the mouse";
    EXPECT_EQ(a.findRow("y")->getValue(), "96");
    a.MouseUp(IPoint(505, 497));
    a.MouseMove(IPoint(600, 600));
    EXPECT_EQ(item(0).GetPosition(), IPoint(106, 96)) << "the release ends the drag";

    // Declared before the panel that points to it, so it is destroyed after that panel. It is not
    // one of the field's items, hence the separate panel.
    auto turner = std::make_unique<TurningItem>();
    TurningItem* turning = turner.get();
    AttributePanel turnPanel(field.get());
    turnPanel.setObject(turning, "");
    turnPanel.AcceptMessage(Message("KeyPress", "-102"));
    EXPECT_EQ(turning->turns, 1);
    // The held key is set by the positive code 101, while presses arrive as negative numbers in
    // messages. It stays down, so the -100 below also takes ten steps, from 11 back to 1.
    Core::InputState::setKeyDown(101, true);
    turnPanel.AcceptMessage(Message("KeyPress", "-102"));
    EXPECT_EQ(turning->turns, 11) << "numpad 5 held: ten steps";
    EXPECT_EQ(turnPanel.findRow("angle")->getValue(), "16.5");
    turnPanel.AcceptMessage(Message("KeyPress", "-100"));
    EXPECT_EQ(turning->turns, 1);
}

TEST_F(PanelTest, ThePanelIsDraggedByItsStripWithinTheScreenAndRowClicksMoveTheSelection)
{
    AttributePanel& a = panel(0);
    const IPoint strip = onPanel(IPoint(50, 10));
    a.MouseMove(strip);
    ASSERT_TRUE(a.MouseDown(strip));
    EXPECT_EQ(a.getDragState(), 1);
    a.MouseMove(IPoint(strip.x + 10, strip.y + 5));
    EXPECT_EQ(panelPosition.x, 210.0f);
    EXPECT_EQ(panelPosition.y, 105.0f);
    a.MouseMove(IPoint(900, 50));
    EXPECT_EQ(panelPosition.x, 210.0f) << "outside the screen the panel stays";
    a.MouseUp(IPoint(900, 50));
    EXPECT_EQ(a.getDragState(), 2);

    // A row click selects it; the arrow keys walk the rows without leaving them.
    ASSERT_TRUE(a.MouseDown(onPanel(IPoint(110, -35))));
    // Row 0 spans y -20 to 0 and row 1 spans -40 to -20, so the press at -35 hits row 1.
    EXPECT_EQ(a.getSelectedRow(), 1);
    a.AcceptMessage(Message("KeyPress", "-38"));
    a.AcceptMessage(Message("KeyPress", "-38"));
    EXPECT_EQ(a.getSelectedRow(), 0);
    for (int i = 0; i < 10; ++i)
        a.AcceptMessage(Message("KeyPress", "-40"));
    EXPECT_EQ(a.getSelectedRow(), 6);
    EXPECT_TRUE(a.getRows()[6].hasFocus());
    EXPECT_FALSE(a.getRows()[5].hasFocus());
}

class ObjectListTest : public PanelTest
{
protected:
    // Replaces the level's objects with bare ones. This destroys the items that the field's panels
    // point to, so panel() must not be used afterwards. An attached list sees the new objects
    // without a second attach, because the vector itself stays.
    void fill(int count)
    {
        field->getItems().clear();
        for (int i = 0; i < count; ++i)
            field->getItems().push_back(std::make_unique<leveltest::ClickableItem>("o" + std::to_string(i), IRect()));
    }
    EditorObjectList list;
};

TEST_F(ObjectListTest, TheListScrollsToTheSelectionAndClicksSelectTheirRow)
{
    fill(10);
    list.attach(&field->getItems(), field.get());
    field->setSelected(9);
    list.scrollToSelection();
    EXPECT_EQ(list.getFirst(), 0) << "ten objects never scroll";
    list.AcceptMessage(Message("CaretDown"));
    EXPECT_EQ(list.getFirst(), 0);

    fill(40);
    field->setSelected(25);
    list.scrollToSelection();
    EXPECT_EQ(list.getFirst(), 10) << "at most ten rows a frame";
    list.scrollToSelection();
    // Ten rows are visible, so object 25 needs a first row of 16 (16 + 9 = 25). The first call
    // went from 0 to 10, and this one covers the remaining 6.
    EXPECT_EQ(list.getFirst(), 16) << "object 25 in the bottom row";
    field->setSelected(3);
    list.scrollToSelection();
    EXPECT_EQ(list.getFirst(), 6);
    list.scrollToSelection();
    EXPECT_EQ(list.getFirst(), 3);

    // Row 0 is the top row: (10, 250) is row 0, (10, 70) row 9.
    EXPECT_TRUE(list.MouseDown(IPoint(20, 255)));
    EXPECT_EQ(field->getSelected(), 3);
    EXPECT_TRUE(list.MouseDown(IPoint(20, 75)));
    EXPECT_EQ(field->getSelected(), 12);
    EXPECT_FALSE(list.MouseDown(IPoint(300, 75)));

    fill(2);
    // Object 12, selected above, no longer exists after the refill, so a valid selection is set
    // before the list scrolls to it.
    field->setSelected(0);
    list.scrollToSelection();
    EXPECT_TRUE(list.MouseDown(IPoint(20, 75))) << "a row below the last object";
    EXPECT_EQ(field->getSelected(), 0);

    // setMousePixel counts y from the top, so 599 - 150 puts the pointer at y 150 counted from the
    // bottom, over the list.
    Core::InputState::setMousePixel(50, 599 - 150);
    list.Wheel(-5);
    EXPECT_EQ(field->getSelected(), 1) << "clamped to the last object";
    list.Wheel(3);
    EXPECT_EQ(field->getSelected(), 0);
    Core::InputState::setMousePixel(500, 599 - 150);
    list.Wheel(-1);
    EXPECT_EQ(field->getSelected(), 0) << "the wheel elsewhere";
}

TEST_F(ObjectListTest, ARowShowsIndexIdNameAndType)
{
    item(0).getNames(1) = {"apple-en"};
    EXPECT_EQ(EditorObjectList::rowText(0, item(0)), "0. a apple-en (Swing)") << "the name in the current language";
    // Missing parts leave their separators behind: no name gives two spaces, and no type an empty
    // pair of brackets.
    EXPECT_EQ(EditorObjectList::rowText(2, item(2)), "2. c  ()");
}

} // namespace

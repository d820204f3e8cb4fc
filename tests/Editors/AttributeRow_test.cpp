// Attribute descriptors (the check of each type), attribute rows (commit, reset, copy and paste)
// and the rows' edit box (caret keys, limit, double click).
#include "Core/App/InputState.h"
#include "Editors/AttributeDesc.h"
#include "Editors/AttributeRow.h"
#include "Editors/ExEditBox.h"
#include "Levels/ISpyField.h"
#include "Shell/GameState/GameInfo.h"
#include "EditorTestSupport.h"
#include "Platform/Events.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

using editortest::EditorTest;

class AttributeTest : public EditorTest
{
protected:
    // This state is global: a held Ctrl would keep typed characters from the boxes, and a leftover
    // clipboard would break the test that pastes before anything was copied.
    void TearDown() override
    {
        Platform::setControlHeld(false);
        editClipboard.clear();
        levelTextureFolder().clear();
        Core::InputState::reset();
        EditorTest::TearDown();
    }
    // Returns the state of the check: 2 for a valid value, 0 for a wrong one, and 1 for cases
    // between, such as a texture that exists as a file but not as a level texture. The flag is set
    // after construction, so no "optionality_" mark is needed.
    static int checked(const std::string& type, const std::string& value, bool optional = false)
    {
        AttributeDesc desc("x", type, value);
        desc.optional = optional;
        return desc.check();
    }
    static std::string boxText(ExEditBox& box) { return box.QueryState(Message("Text")).getData(); }
};

TEST_F(AttributeTest, NumberTypesCheckTheirText)
{
    struct Case
    {
        std::string type, value;
        int state;
    };
    // State 2 does not promise a number: an empty text passes for both number types and a lone "-"
    // for float, so code that converts a checked value must cope with them. "int" refuses a
    // decimal point, and "bool" accepts even "nonsense".
    const Case cases[] = {
        {"float", "-1.5", 2}, {"float", "-", 2},   {"float", "", 2},    {"float", "10", 2},
        {"float", "1.2.3", 0}, {"float", "1-2", 0}, {"float", "+1", 0}, {"float", "1,5", 0},
        {"int", "-12", 2},    {"int", "", 2},      {"int", "12a", 0},   {"int", "1.5", 0},
        {"string", "12a", 2}, {"bool", "nonsense", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checked(c.type, c.value), c.state) << c.type << " '" << c.value << "'";
}

TEST_F(AttributeTest, TexturesEffectsAndSoundsAreLookedUp)
{
    widgettest::declareTexture("editor_known", 4, 4);
    // The check finds the file without decoding it, so plain text will do. The value checked below
    // leaves out the folder and ".png".
    filetest::writeFile(folder.path() / "pictures" / "on_disk.png", "not really a picture");
    EXPECT_LT(checked("texture", "editor_known"), 2) << "without a field nothing is a level texture";
    {
        // The field's own lookup serves: here its atlas, where declared ids are the level's.
        ISpyField field;
        // With this global flag on, the field's lookup finds declared ids. It is turned off again
        // below so that later tests do not inherit it.
        gameInfo.setGlobalBool("load_atlas", true);
        // An absolute folder: the field does not load from it, the check only sees the file.
        levelTextureFolder() = (folder.path() / "pictures").string() + "/";
        EXPECT_EQ(field.getTextureFolder(), levelTextureFolder()) << "one folder: the field's";
        EXPECT_EQ(checked("texture", "editor_known"), 2);
        EXPECT_EQ(checked("texture", "on_disk"), 1);
        EXPECT_EQ(checked("texture", "nowhere"), 0);
        gameInfo.setGlobalBool("load_atlas", false);
    }
    EXPECT_FALSE(levelTextureLookup()) << "a field that goes takes its lookup with it";

    EXPECT_EQ(checked("effect", "no such effect"), 0);

    sounds.playable = {"door"};
    EXPECT_EQ(checked("sound", "door"), 2);
    // Unlike a texture that is found nowhere, a sound that cannot be played gets 1, not 0.
    EXPECT_EQ(checked("sound", "bell"), 1);
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"door", "bell"}));
    EXPECT_TRUE(sounds.samples.empty()); // asked, never played aloud
}

TEST_F(AttributeTest, OptionalityMarkMakesAnEmptyOptionalValue)
{
    Xml::ReadOnlyDocument document;
    ASSERT_TRUE(document.parse("<Type><item name='tex' type='texture' value='optionality_'/>"
                               "<item name='angle' type='float' value='0.5' selectable='s'/></Type>",
                               "types"));
    AttributeDesc optional(document.root()->first_node("item"));
    EXPECT_TRUE(optional.optional);
    EXPECT_EQ(optional.value, "");
    EXPECT_EQ(optional.check(), 2); // empty and optional: valid whatever the type
    // setValue checks at once, so checkState can be read with no call to check(). Being optional
    // excuses an empty value, not a wrong one.
    optional.setValue("nowhere");
    EXPECT_EQ(optional.checkState, 0);

    AttributeDesc plain(document.root()->first_node("item")->next_sibling("item"));
    EXPECT_EQ(plain.name, "angle");
    EXPECT_EQ(plain.value, "0.5");
    EXPECT_EQ(plain.selectable, "s");
    EXPECT_FALSE(plain.optional);
    EXPECT_EQ(checked("texture", "", false), 0);
}

TEST_F(AttributeTest, RowCommitsTypedTextAndEscapeDropsIt)
{
    AttributeRow row(AttributeDesc("angle", "float", "1"), IPoint(10, 50));
    // The edit area starts 100 to the right of the row's position: 10 + 100 = 110. Presses are
    // tested against this rectangle.
    EXPECT_EQ(row.getRect(), IRect(110, 50, 100, 20));
    row.getBox().AcceptMessage(Message("EndInsertion"));
    row.AcceptMessage(key('5')); // not focused: ignored
    EXPECT_EQ(boxText(row.getBox()), "1");

    EXPECT_TRUE(row.MouseDown(IPoint(115, 55)));
    row.getBox().AcceptMessage(Message("EndInsertion"));
    row.AcceptMessage(key('x'));
    EXPECT_EQ(boxText(row.getBox()), "1x");
    EXPECT_EQ(row.getValue(), "1"); // not yet committed
    // Escape restores the committed value but keeps the focus, so the next "x" still reaches the
    // box.
    row.AcceptMessage(key(-27));
    EXPECT_EQ(boxText(row.getBox()), "1");

    row.AcceptMessage(key('x'));
    row.AcceptMessage(key(-13)); // Enter commits and checks
    EXPECT_EQ(row.getValue(), "1x");
    EXPECT_EQ(row.getDesc().checkState, 0);

    Message set("SetEValue");
    set.getVariables().setString("name", "angle");
    set.getVariables().setString("value", "2.5");
    row.AcceptMessage(set);
    EXPECT_EQ(row.getValue(), "2.5");
    EXPECT_EQ(row.getDesc().checkState, 0); // not checked until asked
    row.AcceptMessage(Message("CheckValue"));
    EXPECT_EQ(row.getDesc().checkState, 2);
    EXPECT_FALSE(row.MouseDown(IPoint(300, 55)));
    EXPECT_FALSE(row.hasFocus());
}

TEST_F(AttributeTest, ControlCopiesAndPastesEvenWhenNothingWasCopied)
{
    AttributeRow first(AttributeDesc("name", "string", "chair"), IPoint(0, 0));
    AttributeRow second(AttributeDesc("name", "string", "table"), IPoint(0, 30));
    first.setFocus(true);
    second.setFocus(true);
    Platform::setControlHeld(true);
    ASSERT_TRUE(Core::InputState::isControlDown());

    // -86 and -67 are the negated codes of V and C. Paste replaces the whole value and commits it
    // without Enter, so an empty clipboard wipes "table".
    second.AcceptMessage(key(-86)); // nothing copied yet: the value becomes empty
    EXPECT_EQ(second.getValue(), "");
    first.AcceptMessage(key(-67));
    second.AcceptMessage(key(-86));
    EXPECT_EQ(second.getValue(), "chair");
    EXPECT_EQ(boxText(second.getBox()), "chair");
    first.AcceptMessage(key('s')); // Ctrl held: the box sees no keys
    EXPECT_EQ(boxText(first.getBox()), "chair");
}

class ExEditBoxTest : public AttributeTest
{
protected:
    // Boxes are built from one shared template, so the limit is set by swapping the template,
    // building the box and then putting one with limit 30 in place. The box already made keeps its
    // own limit.
    ExEditBox box(int limit)
    {
        ExEditBox::setTemplate("<EditBox name='default' limit='" + std::to_string(limit)
                               + "'><font name='EditorFont2'/></EditBox>");
        ExEditBox made = ExEditBox::fromTemplate();
        ExEditBox::setTemplate("<EditBox name='name' limit='30'><font name='EditorFont2'/></EditBox>");
        return made;
    }
};

TEST_F(ExEditBoxTest, CaretKeysBackspaceAndDeleteAtTheEnd)
{
    ExEditBox edit = box(10);
    edit.AcceptMessage(Message("Set", "abc"));
    edit.AcceptMessage(Message("EndInsertion"));
    struct Case
    {
        int code;
        std::string text;
        int caret;
    };
    // The cases run in sequence on one box, each starting from the text and caret the last one
    // left, so adding or moving a case changes those after it. The caret counts characters, not
    // bytes: the two-byte letter moves it from 0 to 1.
    const Case cases[] = {
        {-39, "abc", 3}, // Right at the end
        {8, "ab", 2},    // Backspace
        {-46, "ab", 2},  // Delete at the end: nothing
        {-36, "ab", 0},  // Home
        {8, "ab", 0},    // Backspace at the start: nothing
        {-46, "b", 0},   // Delete under the caret
        {-35, "b", 1},   // End
        {-37, "b", 0},   // Left
        {-37, "b", 0},   // Left at the start
        {0xC6, "\xD0\x96" "b", 1}, // a code-page byte lands at the caret as UTF-8
        {' ', "\xD0\x96 b", 2},
        {-100, "\xD0\x96 b", 2},   // other keys: nothing
        {7, "\xD0\x96 b", 2},
    };
    for (const Case& c : cases)
    {
        edit.AcceptMessage(key(c.code));
        EXPECT_EQ(boxText(edit), c.text) << c.code;
        EXPECT_EQ(edit.getCaret(), c.caret) << c.code;
    }
    EXPECT_FLOAT_EQ(edit.getCaretPhase(), -3.0f);
    // Enter arrives here as character 13 and posts "Ok press"; the exact list also shows that the
    // keys before it posted nothing.
    edit.AcceptMessage(key(13));
    EXPECT_EQ(widgettest::takeMessages(), std::vector<std::string>{"Ok press"});
    edit.AcceptMessage(Message("Set", "a"));
    EXPECT_EQ(edit.getCaret(), 1); // clamped into the shorter text
}

TEST_F(ExEditBoxTest, SpaceInAnEmptyBoxAndTheLimit)
{
    ExEditBox edit = box(3);
    // A space is refused as the first character of an empty box, but accepted after "a" below.
    edit.AcceptMessage(key(' '));
    EXPECT_EQ(boxText(edit), "");
    for (int code : {'a', ' ', 'b', 'c'})
        edit.AcceptMessage(key(code));
    EXPECT_EQ(boxText(edit), "a b"); // the fourth character is dropped
    // Left moves the caret from 3 to 2, and Backspace then removes the space before it. That frees
    // one place under the limit of 3, so "c" is accepted at caret 1.
    edit.AcceptMessage(key(-37));
    edit.AcceptMessage(key(8));
    EXPECT_EQ(boxText(edit), "ab");
    edit.AcceptMessage(key('c'));
    EXPECT_EQ(boxText(edit), "acb");
    EXPECT_EQ(edit.getCaret(), 2);
}

TEST_F(ExEditBoxTest, DoubleClickPlacesTheCaret)
{
    ExEditBox edit = box(20);
    edit.AcceptMessage(Message("Set", "abcd")); // 6 units a character
    struct Case
    {
        IPoint at;
        int caret;
    };
    // Within the text, the caret goes after the characters whose right edge lies strictly left of
    // the pointer: 7 is past the edge at 6 and gives 1, 12 is exactly on the second edge and still
    // gives 1, 13 gives 2.
    const Case cases[] = {
        {IPoint(0, 5), 0}, {IPoint(7, 5), 1}, {IPoint(13, 5), 2}, {IPoint(12, 5), 1},
        {IPoint(30, 5), 4}, {IPoint(200, 5), 4}, // outside the frame: the end
    };
    for (const Case& c : cases)
    {
        // Without this reset, a double click that did nothing could pass on the caret of the case
        // before, as with the two that expect 4.
        edit.setCaret(0);
        edit.MouseDoubleClick(c.at);
        EXPECT_EQ(edit.getCaret(), c.caret) << c.at.x;
    }
    edit.setCaret(-1);
    EXPECT_FALSE(edit.MouseDown(IPoint(1, 1)));
    EXPECT_EQ(edit.getCaret(), 4);
}

} // namespace

// The edit box under typed characters (code-page bytes, as the layer forwards them) and the static
// text's script commands.
#include "Core/Util/LocaleSettings.h"
#include "GUI/Text/EditBox.h"
#include "GUI/Text/StaticText.h"
#include "Support/RichTextSupport.h"
#include "Support/WidgetTestSupport.h"

using widgettest::make;
using widgettest::takeMessages;

namespace {

// Feeds an edit box character codes and commands as messages and reads its text back through a
// query, then checks which texts a static label owns as its text is replaced. The code page and
// the font must be set up before typing: the first decides which letter a byte stands for, the
// second whether that letter has a glyph and is accepted. The edit box keeps its text as UTF-8, so
// one typed byte can become two stored ones.
class EditBoxTextTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // ASCII and the Cyrillic capitals and small letters; no glyph for anything else.
        richtext::makeMonoFont("edit", 6, 4, 10, 0, 7);
        Core::LocaleSettings::setCodepage(1251);
    }

    // Each code travels as decimal text in a message of its own: 0xC6 is sent as "198" and -0x25
    // as "-37".
    static void type(GUI::EditBox& box, std::initializer_list<int> codes)
    {
        for (int code : codes)
            box.AcceptMessage(Message("KeyPress", std::to_string(code)));
    }
    static std::string text(GUI::EditBox& box) { return box.QueryState(Message("Text")).getData(); }

    richtext::FontState fonts;
};

TEST_F(EditBoxTextTest, TypedCharactersBackspaceAndEnter)
{
    auto box = make<GUI::EditBox>("<EditBox name='player' limit='5'><font name='edit'/></EditBox>");
    struct Case
    {
        std::initializer_list<int> codes;
        std::string text;
        const char* what;
    };
    // All rows type into the same box, so each expected text builds on the row before. For {8,
    // '9'}, "A b12" first loses its 2 and then gains the 9.
    const Case cases[] = {
        {{' '}, "", "a leading space is refused"},
        {{'A', ' ', 'b'}, "A b", "a later space is accepted"},
        {{0xC6}, "A b\xD0\x96", "a code-page 1251 byte becomes UTF-8 (Zhe)"},
        {{8}, "A b", "backspace removes the whole two-byte letter"},
        {{0x80}, "A b", "a character without a glyph is refused"},
        {{'1', '2', '3'}, "A b12", "the sixth character is refused at limit 5"},
        {{8, '9'}, "A b19", "backspace still works at the limit"},
        {{-0x25, -8}, "A b19", "key-down codes are not characters"},
        {{13}, "A b19", "Enter does not change the text"},
    };
    for (const Case& c : cases)
    {
        type(*box, c.codes);
        EXPECT_EQ(text(*box), c.text) << c.what;
    }
    // Of everything typed above, Enter alone sent a message.
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"Ok press"});
    EXPECT_FLOAT_EQ(box->getCaretPhase(), -3.0f);

    // Two letters in four bytes; one backspace must take a whole letter and leave valid UTF-8.
    box->AcceptMessage(Message("Set", "\xD0\x96\xD0\x96"));
    type(*box, {8});
    EXPECT_EQ(text(*box), "\xD0\x96");
    box->AcceptMessage(Message("Clear"));
    // Backspace on an empty text has to leave it empty.
    type(*box, {8});
    EXPECT_EQ(text(*box), "");
}

TEST_F(EditBoxTextTest, StaticTextOwnsOnlyTheTextsItMade)
{
    auto label = make<GUI::StaticText>("<Text name='t'><text>Hello</text></Text>");
    ASSERT_NE(label->getShownText(), nullptr);
    EXPECT_TRUE(label->ownsShownText());
    EXPECT_FALSE(label->MouseDown(IPoint(0, 0)));

    label->AcceptMessage(Message("CreateText", "First"));
    label->AcceptMessage(Message("CreateText", "Second")); // the first is deleted (the sanitizer sees it)
    EXPECT_EQ(label->getShownText()->getSource(), "Second");

    // SetText shows a text looked up by its id, which the label does not own and so must not
    // delete.
    label->AcceptMessage(Message("SetText", "no_such_text_id"));
    EXPECT_FALSE(label->ownsShownText());
    TText* managers = label->getShownText();
    label->AcceptMessage(Message("CreateText", "Mine"));
    EXPECT_TRUE(label->ownsShownText());
    if (managers) { // still the resource manager's, never deleted
        // The manager must still return the same pointer after the label has moved on to a text of
        // its own.
        EXPECT_EQ(Core::ResourceManagerImpl::instance().getText("no_such_text_id"), managers);
    }

    auto empty = make<GUI::StaticText>("<Text name='e'/>");
    empty->Render(); // no text: nothing drawn, no crash
    EXPECT_EQ(empty->getShownText(), nullptr);
}

} // namespace

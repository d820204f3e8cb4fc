/*
 * Edits one line of UTF-8 text at a movable caret and draws it. KeyPress messages go to keyPress,
 * which moves the caret, erases, or hands a character to typeCharacter; other messages except
 * EndInsertion go on to the base box. The caret counts characters, from 0 before the first to
 * textLength() after the last. After a change of text measure() has to run, since double clicks
 * and drawing use the frame it computes.
 */
#include "Editors/ExEditBox.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/CodePage.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Parse.h"
#include "Core/Util/Utf8.h"
#include "Editors/EditorDrawing.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <cmath>

namespace {

// Special keys arrive negated, characters as themselves.
namespace VK = Platform::VirtualKey;
// Return, Backspace and space are matched as characters, the other keys in negated form, so a
// character with the same number as a key is not taken for it.
enum EditBoxKeys
{
    KeyEnd = -VK::End,
    KeyHome = -VK::Home,
    KeyLeft = -VK::Left,
    KeyRight = -VK::Right,
    KeyDelete = -VK::Delete,
    CharBackspace = VK::Back,
    CharEnter = VK::Return,
    CharSpace = ' ',
};

std::string& templateText()
{
    // The editors' template: 30 characters in "EditorFont2".
    static std::string text = "<EditBox name='name' limit='30'><font name='EditorFont2'/></EditBox>";
    return text;
}

} // namespace

ExEditBox::ExEditBox(const std::string& name, const TiXmlElement* element) : GUI::EditBox(name, element)
{
    measure();
}

ExEditBox ExEditBox::fromTemplate()
{
    Xml::TiXmlDocument document;
    document.Parse(templateText().c_str());
    const TiXmlElement* element = document.RootElement();
    return ExEditBox(element ? Xml::getStringAttribute(element, "name", "default") : "default", element);
}

void ExEditBox::setTemplate(const std::string& elementText)
{
    templateText() = elementText;
}

int ExEditBox::textLength() const
{
    return static_cast<int>(utf8::length(entered));
}

int ExEditBox::widthOf(int characters) const
{
    return Render::getStringWidthInFont(utf8::substr(entered, 0, static_cast<std::size_t>(characters)), font);
}

void ExEditBox::measure()
{
    // Both rectangles are relative to the box's position. A text 50 wide in a font 16 high gives
    // the frame (-1, -1, 60, 18); the extra width leaves room to click behind the last character.
    textRect = IRect(0, 0, Render::getStringWidthInFont(entered, font), Render::getFontHeight(font));
    frameRect = IRect(textRect.x - 1, textRect.y - 1, textRect.width + 10, textRect.height + 2);
}

bool ExEditBox::MouseDown(const IPoint& point)
{
    if (caret < 0)
        caret = textLength();
    return false;
}

void ExEditBox::MouseDoubleClick(const IPoint& point)
{
    const IPoint local(point.x - position.x, point.y - position.y);
    caret = textLength();
    if (!frameRect.Contains(local))
        return;
    // Walks back from the end until the text before the caret ends left of the click. With five
    // characters of width 10 and a click at x 25, the widths 50, 40 and 30 are passed and the
    // caret stops at 2, before the clicked character.
    while (caret > 0 && widthOf(caret) >= local.x)
        --caret;
}

void ExEditBox::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        keyPress(StringToInt(message.getData()));
        return;
    }
    if (message.is("EndInsertion"))
    {
        caret = textLength();
        return;
    }
    GUI::EditBox::AcceptMessage(message);
    // "Set" may have brought in a shorter text, so the caret is put back inside it.
    if (message.is("Set"))
        caret = std::clamp(caret, 0, textLength());
    measure();
}

void ExEditBox::keyPress(int code)
{
    caretPhase = -3.0f; // the caret stays steady for a moment after each key
    const int n = textLength();
    switch (code)
    {
    case KeyDelete:
        if (n > 0 && caret < n)
            entered = utf8::erase(entered, static_cast<std::size_t>(caret), 1);
        break;
    case KeyRight:
        caret = std::min(caret + 1, n);
        break;
    case KeyLeft:
        caret = std::max(caret - 1, 0);
        break;
    case KeyHome:
        caret = 0;
        break;
    case KeyEnd:
        caret = n;
        break;
    case CharBackspace:
        if (n > 0 && caret >= 1)
        {
            entered = utf8::erase(entered, static_cast<std::size_t>(caret - 1), 1);
            --caret;
        }
        break;
    case CharEnter:
        Core::MessageManagerImpl::putMessage(Message("Ok", "press"));
        break;
    default:
        if (code == CharSpace && entered.empty())
            break;
        // Control codes and negated keys without a case above fail the first test; a full box
        // ignores typing.
        if (code > 31 && n < limit)
            typeCharacter(code);
        break;
    }
    measure();
}

void ExEditBox::typeCharacter(int code)
{
    if (code > 0xFF)
        return; // not a code-page byte
    const std::string typed =
        convertCodepageToUtf8(std::string(1, static_cast<char>(code)), Core::LocaleSettings::getCodepage());
    if (typed.empty())
        return;
    // setCaret stores its value unchecked, so the caret is put in range before it serves as the
    // insertion point.
    caret = std::clamp(caret, 0, textLength());
    entered = utf8::insert(entered, static_cast<std::size_t>(caret), typed);
    ++caret;
}

void ExEditBox::DrawBox(bool focused)
{
    if (!focused)
    {
        fillRect(frameRect, Color(230, 230, 230));
        return;
    }
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(255, 255, 255, 200));
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::DrawRect(frameRect);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::EndColor();
    Render::BeginColor(Color(0, 0, 255));
    Render::DrawFrame(frameRect);
    Render::EndColor();
    Render::device->EnableTexturing(true);
    Render::BeginColor(color);
    Render::BindFont(font);
    Render::PrintString(position, entered, 1.0f, 0, false);
    // A negative phase counts as 0, where the cosine gives alpha 1; at pi the alpha is 0.
    Render::BeginAlpha(std::cos(std::max(caretPhase, 0.0f)) * 0.5f + 0.5f);
    Render::PrintString(IPoint(position.x + widthOf(caret) - 1, position.y), "|", 1.0f, 0, false);
    Render::EndAlpha();
    Render::EndColor();
}

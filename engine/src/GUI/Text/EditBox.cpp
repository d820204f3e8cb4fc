/*
 * Keeps a line of typed UTF-8 text and draws it with a caret. Keys arrive through AcceptMessage
 * and are filtered by keyPress(), while Update advances the caret phase that Draw turns into an
 * opacity.
 */
#include "GUI/Text/EditBox.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/CodePage.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Parse.h"
#include "Core/Util/Utf8.h"
#include "Render/ColorStack.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <cmath>

namespace GUI {

EditBox::EditBox(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    if (!element)
        return;
    limit = Xml::getIntAttribute(element, "limit", limit);
    if (const TiXmlElement* fontElement = element->FirstChildElement("font"))
        font = Xml::getStringAttribute(fontElement, "name");
}

void EditBox::keyPress(int code)
{
    // The phase grows by 7 a second and Draw treats negative values as 0, so the caret is fully
    // lit for about 0.43 seconds. Refused keys restart it too.
    caretPhase = -3.0f; // the caret stays lit for a moment after every key
    const std::size_t n = utf8::length(entered);
    if (code < 0)
        return;
    if (entered.empty() && code == ' ')
        return;
    if (code == 8)
    {
        // Counts characters, not bytes, so a multi-byte character is removed whole.
        if (n > 0)
            entered = utf8::substr(entered, 0, n - 1);
        return;
    }
    if (code == 13)
    {
        Core::MessageManagerImpl::putMessage(Message("Ok", "press"));
        return;
    }
    // Backspace and Enter are handled above, so they still work when the text is full. The limit
    // applies to typing; "Set" stores its text unchecked.
    if (static_cast<int>(n) >= limit || code > 0xFF)
        return;
    // The code is a single byte of the configured code page, which is why values above 0xFF are
    // refused before the cast.
    const std::string typed = convertCodepageToUtf8(std::string(1, static_cast<char>(code)),
                                                    Core::LocaleSettings::getCodepage());
    if (typed.empty())
        return;
    // A character the font has no glyph for adds no width: it is refused.
    const std::string longer = entered + typed;
    if (::Render::getStringWidthInFont(longer, font) != ::Render::getStringWidthInFont(entered, font))
        entered = longer;
}

void EditBox::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
        keyPress(StringToInt(message.getData()));
    else if (message.is("Set"))
        entered = message.getData();
    else if (message.is("Clear"))
        entered.clear();
}

Message EditBox::QueryState(const Message& message)
{
    if (message.is("Text"))
        return Message(name, entered);
    return Message();
}

void EditBox::Update(float dt) { caretPhase += 7.0f * dt; }

void EditBox::Draw()
{
    ::Render::BindFont(font);
    ::Render::PrintString(position, entered, 1.0f, 0, false, true);
    // Maps the cosine from -1..1 to an opacity of 0..1; one blink takes 2π / 7, about 0.9 seconds.
    const float caret = std::cos(std::max(caretPhase, 0.0f)) * 0.5f + 0.5f;
    ::Render::BeginAlpha(caret);
    ::Render::PrintString(position + IPoint(::Render::getStringWidthInFont(entered, font), 0), "|", 1.0f, 0, false,
                          true);
    ::Render::EndAlpha();
}

} // namespace GUI

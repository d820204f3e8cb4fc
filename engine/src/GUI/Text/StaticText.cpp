/*
 * Shows a text that is either borrowed from the resource manager or created and owned here. The
 * flag ownsText records which, and every replacement goes through dropOwnText() first, so that an
 * owned text is freed and a borrowed one left alone.
 */
#include "GUI/Text/StaticText.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

StaticText::StaticText(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    if (!element)
        return;
    if (Xml::hasAttribute(element, "visible"))
        visible = Xml::getBoolAttribute(element, "visible");
    if (const TiXmlElement* textElement = element->FirstChildElement("text"))
    {
        if (Xml::hasAttribute(textElement, "id"))
            shownText = Core::ResourceManagerImpl::instance().getText(Xml::getStringAttribute(textElement, "id"));
        else
        {
            shownText = new TText(textElement);
            ownsText = true;
        }
    }
    // Remembered for later "CreateText" messages; "SetText" does not change it.
    if (shownText)
        style = shownText->getStyle();
}

StaticText::StaticText(const StaticText& other) : Widget(other), shownText(other.shownText), ownsText(other.ownsText),
                                                  style(other.style)
{
    // Without its own copy, both widgets would delete the same text.
    if (ownsText && shownText)
        shownText = new TText(*shownText);
}

StaticText::~StaticText() { dropOwnText(); }

void StaticText::dropOwnText()
{
    if (ownsText)
        delete shownText;
    shownText = nullptr;
    ownsText = false;
}

void StaticText::Draw()
{
    if (shownText)
        shownText->Draw(static_cast<float>(position.x), static_cast<float>(position.y));
}

void StaticText::AcceptMessage(const Message& message)
{
    if (message.is("SetText"))
    {
        dropOwnText();
        // An unknown id may leave no text; Draw checks for that.
        shownText = Core::ResourceManagerImpl::instance().getText(message.getData());
    }
    else if (message.is("CreateText"))
    {
        dropOwnText();
        shownText = new TText(message.getData(), "", nullptr);
        ownsText = true;
        // The new text starts with a style of its own, which is exchanged for the remembered one.
        shownText->ReplaceStyle(shownText->getStyle(), style);
    }
}

} // namespace GUI

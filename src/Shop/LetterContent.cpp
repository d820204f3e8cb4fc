/*
 * Turns one "Content" element of the letter settings into the plain fields of a LetterContent. The
 * one-argument Load reads the file and hands it to the other, which picks the element and then
 * sets each field anew, so loading again into the same object keeps nothing of the earlier letter.
 * Absent attributes fall back to defaults, the required ones with a log line; they do not make the
 * load fail.
 */
#include "Shop/LetterContent.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shop/LetterSettings.h"
#include "Xml/Attributes.h"

namespace {

using Xml::TiXmlElement;

// A required attribute; a missing one is logged once per content and attribute and reads empty.
std::string requiredLetterAttribute(const TiXmlElement* element, const char* attribute, const std::string& where)
{
    if (!Xml::hasAttribute(element, attribute))
        logOnce("Letters: " + where + " has no \"" + attribute + "\"");
    return Xml::getStringAttribute(element, attribute, "");
}

// An empty id, which is what a missing attribute gives, becomes null without asking the resource
// manager.
Render::Texture* letterTexture(const std::string& id)
{
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

// A page without an id keeps a null text and still takes its place in the list; renderPage skips
// it when drawing.
LetterPageText readPageText(const TiXmlElement* element, const std::string& where)
{
    LetterPageText page;
    const std::string id = requiredLetterAttribute(element, "text", where + " Text");
    if (!id.empty())
        page.text = Core::ResourceManagerImpl::instance().getText(id);
    page.position = IPoint(ClampLetterCoordinate(Xml::getIntAttribute(element, "x", 0)),
                           ClampLetterCoordinate(Xml::getIntAttribute(element, "y", 0)));
    page.scaleX = Xml::getFloatAttribute(element, "scale_x", 1.0f);
    page.scaleY = Xml::getFloatAttribute(element, "scale_y", 1.0f);
    return page;
}

Message readCloseMessage(const TiXmlElement* element, const std::string& where)
{
    Message message(requiredLetterAttribute(element, "messageType", where));
    message.getVariables().setString("to", requiredLetterAttribute(element, "to", where));
    message.getVariables().setString("message", requiredLetterAttribute(element, "message", where));
    return message;
}

} // namespace

bool LetterContent::Load(const std::string& contentName)
{
    LetterSettings settings;
    return settings.Load() && Load(contentName, settings);
}

bool LetterContent::Load(const std::string& contentName, const LetterSettings& settings)
{
    const TiXmlElement* content = settings.FindContent(contentName);
    if (!content) {
        content = settings.FirstContent();
        if (!content) {
            logOnce("Letters: " + settings.FileName() + " has no \"Content\"");
            return false;
        }
        logOnce("Letters: no content \"" + contentName + "\" in " + settings.FileName() + "; the first is shown");
    }
    buttonPosition = LetterSettings::ReadPoint(settings.Button(), "position");
    buttonMouseOffset = LetterSettings::ReadPoint(settings.Button(), "offsetForMouse");

    // Built from the element actually chosen, so after a fallback the log lines name the content
    // shown, not the one asked for.
    const std::string where = settings.FileName() + " content \"" + Xml::getStringAttribute(content, "name", "") + "\"";
    name = requiredLetterAttribute(content, "name", where);
    necessary = Xml::getBoolAttribute(content, "necessarily", true);
    photoTexture = letterTexture(requiredLetterAttribute(content, "texFoto", where));
    const std::string paper = requiredLetterAttribute(content, "texPaper", where);
    paperTexture = letterTexture(paper);
    // The border's id is derived from the paper's: "Old" gives "OldBorder". An empty paper stays
    // empty, otherwise a bare "Border" would be looked up.
    borderTexture = letterTexture(paper.empty() ? paper : paper + "Border");

    texts.clear();
    for (const TiXmlElement* text = content->FirstChildElement("Text"); text; text = text->NextSiblingElement("Text"))
        texts.push_back(readPageText(text, where));

    // Both are reset first, since a content without "MessageOnClose" must not keep the message of
    // the letter loaded before.
    hasCloseMessage = false;
    closeMessage = Message();
    if (const TiXmlElement* onClose = content->FirstChildElement("MessageOnClose")) {
        hasCloseMessage = true;
        closeMessage = readCloseMessage(onClose, where + " MessageOnClose");
    }
    return true;
}

/*
 * Keeps the parsed settings document and answers look-ups in it. Load must succeed before the
 * look-ups find anything; each of them walks down from the root and passes a missing element on as
 * null, a zero point or an empty name. The elements handed out belong to the document, so they are
 * good only while this object lives and is not loaded again.
 */
#include "Shop/LetterSettings.h"

#include "Core/Util/Log.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"

#include <algorithm>

bool LetterSettings::Load(const std::string& name)
{
    // Stored before the attempt, so FileName() names the file even when reading it fails.
    fileName = name;
    if (document.LoadFile(name) && document.RootElement())
        return true;
    logOnce("Letters: " + name + " cannot be read (" + document.ErrorText() + "); no letter is shown");
    return false;
}

const Xml::TiXmlElement* LetterSettings::Button() const
{
    const Xml::TiXmlElement* root = Root();
    return root ? root->FirstChildElement("Button") : nullptr;
}

const Xml::TiXmlElement* LetterSettings::FirstContent() const
{
    const Xml::TiXmlElement* root = Root();
    const Xml::TiXmlElement* contents = root ? root->FirstChildElement("Contents") : nullptr;
    return contents ? contents->FirstChildElement("Content") : nullptr;
}

// With duplicate names the first in file order wins. A content without a "name" reads as empty and
// so matches an empty name.
const Xml::TiXmlElement* LetterSettings::FindContent(const std::string& name) const
{
    for (const Xml::TiXmlElement* content = FirstContent(); content;
         content = content->NextSiblingElement("Content"))
        if (Xml::getStringAttribute(content, "name", "") == name)
            return content;
    return nullptr;
}

// With contents A, B and C, A gives B, while C and an unknown name both give A. A single content
// is followed by itself.
std::string LetterSettings::NameAfter(const std::string& name) const
{
    const Xml::TiXmlElement* next = nullptr;
    if (const Xml::TiXmlElement* current = FindContent(name))
        next = current->NextSiblingElement("Content");
    if (!next)
        next = FirstContent();
    return next ? Xml::getStringAttribute(next, "name", "") : std::string();
}

FPoint LetterSettings::AppearPos() const
{
    const Xml::TiXmlElement* root = Root();
    const Xml::TiXmlElement* appear = root ? root->FirstChildElement("AppearPos") : nullptr;
    if (!appear)
        return FPoint(0.0f, 0.0f);
    return FPoint(Xml::getFloatAttribute(appear, "x", 0.0f), Xml::getFloatAttribute(appear, "y", 0.0f));
}

// A null parent is allowed, so the result of Button() can be passed in unchecked.
IPoint LetterSettings::ReadPoint(const Xml::TiXmlElement* parent, const char* child)
{
    const Xml::TiXmlElement* element = parent ? parent->FirstChildElement(child) : nullptr;
    if (!element)
        return IPoint(0, 0);
    return IPoint(ClampLetterCoordinate(Xml::getIntAttribute(element, "x", 0)),
                  ClampLetterCoordinate(Xml::getIntAttribute(element, "y", 0)));
}

int ClampLetterCoordinate(int value)
{
    return std::clamp(value, -LetterSettings::kCoordinateLimit, LetterSettings::kCoordinateLimit);
}

#pragma once
// "LetterSettings.xml": the close button of every letter, the point the small letter flies in
// from and the letters' contents in file order. The letter reads the file afresh whenever it needs
// it (start, next, developer reload), so an edited file shows at the next letter.
#include "Xml/TinyXml.h"
#include "math/FPoint.h"
#include "math/IPoint.h"

#include <string>

class LetterSettings
{
public:
    static constexpr const char* kFileName = "LetterSettings.xml";
    // Places in the file are kept within this many units of the origin: the button's hit rectangle
    // adds them up.
    static constexpr int kCoordinateLimit = 100000;

    // False (logged once per file name) when the file cannot be read or has no root element.
    bool Load(const std::string& fileName = kFileName);

    const Xml::TiXmlElement* Root() const { return document.RootElement(); }
    // The root's "Button", or null.
    const Xml::TiXmlElement* Button() const;
    // The "Content" named so (exact), or null.
    const Xml::TiXmlElement* FindContent(const std::string& name) const;
    // The first "Content" under "Contents", or null.
    const Xml::TiXmlElement* FirstContent() const;
    // The content after the one named so; the first one when that is the last, or when no content
    // has the name. Empty when the file has no content.
    std::string NameAfter(const std::string& name) const;
    // "AppearPos"; (0, 0) when the file lacks it.
    FPoint AppearPos() const;
    // The child element's "x" and "y" ("position", "offsetForMouse" of the button); (0, 0) when
    // it is missing.
    static IPoint ReadPoint(const Xml::TiXmlElement* parent, const char* child);

    const std::string& FileName() const { return fileName; }

private:
    Xml::TiXmlDocument document;
    std::string fileName;
};

// A place read from the file, kept within the limit.
int ClampLetterCoordinate(int value);

#pragma once
// TinyXML inside the engine's namespace. Everything is the library's own, except that a document
// loads its text through the file layer (packs first, then the disk, language folder first),
// refuses text that nests elements deeper than Xml::kMaxDepth (TinyXML would recurse once per
// level, Xml/Depth.h) and saves through the engine's path rules, replacing the file in one step.
#include <tinyxml.h>

#include <string>

namespace Xml {

using ::TiXmlAttribute;
using ::TiXmlBase;
using ::TiXmlComment;
using ::TiXmlDeclaration;
using ::TiXmlElement;
using ::TiXmlEncoding;
using ::TiXmlHandle;
using ::TiXmlNode;
using ::TiXmlPrinter;
using ::TiXmlText;
using ::TiXmlUnknown;
using ::TiXmlVisitor;

class TiXmlDocument : public ::TiXmlDocument
{
public:
    using ::TiXmlDocument::TiXmlDocument;

    // Loads and parses the named file: the packed copy first, else the disk file. A missing file
    // or malformed XML shows an error box (a log line in headless runs); an empty disk file just
    // gives false. TinyXML's error, row and column stay on the document.
    bool LoadFile(const char* name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(const std::string& name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
    {
        return LoadFile(name.c_str(), encoding);
    }
    // The file named by the document's value.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

    // Writes a temporary file beside the target and renames it over the old one, so a failed
    // write never leaves half a file. False when anything fails.
    bool SaveFile(const char* name) const;
    bool SaveFile(const std::string& name) const { return SaveFile(name.c_str()); }
    bool SaveFile() const;

    // Parses text held in memory, up to its first zero byte (as Parse).
    void ParseText(const std::string& text, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);

    // TinyXML's parse of a copy of the text: TinyXML steps over a multi-byte character by its lead
    // byte alone, so a truncated one at the end would carry it past the terminating zero; the copy
    // ends at the first zero byte and is padded with zeros. Text nested too deep is not parsed at
    // all: the document then has an error (TIXML_ERROR_PARSING_ELEMENT, no location) and TooDeep()
    // is true. Returns where parsing stopped in the given text, null on an error.
    const char* Parse(const char* text, TiXmlParsingData* data = nullptr,
                      TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING) override;
    bool TooDeep() const { return !tooDeepText.empty(); }
    // The last parse's error in words: why the nesting was refused, else TinyXML's description.
    std::string ErrorText() const;

private:
    bool readText(const std::string& name, std::string& text, bool& missing);

    std::string tooDeepText;
};

// A document for path, loaded with TinyXML's encoding detection; returned whether or not loading
// succeeded (check Error()).
TiXmlDocument openDocument(const std::string& path);

} // namespace Xml

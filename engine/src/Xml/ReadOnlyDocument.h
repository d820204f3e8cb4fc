#pragma once
// Fast read-only XML: a whole disk file (language folder first; packs are not consulted) parsed
// in place by rapidxml. A malformed file, or one that nests elements deeper than Xml::kMaxDepth
// (rapidxml would recurse once per level, Xml/Depth.h), is logged and load() returns false;
// nothing is thrown.
#include <rapidxml.hpp>

#include <memory>
#include <string>

namespace Xml {

class ReadOnlyDocument
{
public:
    ReadOnlyDocument() = default;
    ReadOnlyDocument(const ReadOnlyDocument&) = delete;
    ReadOnlyDocument& operator=(const ReadOnlyDocument&) = delete;

    // Reads and parses the file; false when it is missing, empty or malformed (the last is logged).
    bool load(const std::string& path);
    // Parses a copy of text; name only labels the log line of a parse error.
    bool parse(const std::string& text, const std::string& name);

    // The first element of the document, optionally of that name; null when there is none.
    rapidxml::xml_node<char>* root(const char* name = nullptr);
    rapidxml::xml_document<char>& document() { return xml; }
    // Why the last load or parse failed ("" after a success or a missing file).
    const std::string& errorText() const { return error; }

private:
    bool parseBuffer(const std::string& name);

    std::unique_ptr<char[]> buffer; // the parsed nodes point into it
    rapidxml::xml_document<char> xml;
    std::string error;
};

} // namespace Xml

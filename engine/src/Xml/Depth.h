#pragma once
// How deep a text nests its elements, as each of our two XML readers would see it. Both readers
// descend one level of recursion per element, so a file nested many thousands of levels deep
// overflows the stack of whichever reads it. Before either reader parses, the text is walked
// without recursion the way that reader walks it (what it skips as comments, declarations, quoted
// values, entities and, for TinyXML, multi-byte characters), and a text that would take it deeper
// than the cap is refused as unreadable instead.
//
// The walk follows the reader until the reader itself would stop at an error; where it cannot
// tell, it counts one level more, never one less.
#include <cstddef>
#include <string>

class TiXmlNode;
namespace rapidxml {
template <class Ch>
class xml_node;
}

namespace Xml {

// The deepest nesting of elements that our readers accept. Our own files nest a dozen levels.
constexpr int kMaxDepth = 256;

enum class Reader {
    TinyXml,  // TinyXML's DOM (Xml::TiXmlDocument)
    RapidXml, // rapidxml parsed with flags 0 (Xml::ReadOnlyDocument and the direct uses)
};

struct DepthScan
{
    int depth = 0;                   // the deepest nesting met, at most limit + 1
    std::size_t tooDeepAt = npos;    // the byte offset of the first element past the limit
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    bool tooDeep() const { return tooDeepAt != npos; }
};

// Walks the text (ending at its first zero byte, or at length) as the reader would and stops at
// the first element that would nest deeper than limit. tinyXmlEncoding is the TiXmlEncoding the
// TinyXML document is parsed with (TIXML_ENCODING_UNKNOWN: found from the text as TinyXML does);
// it is not used for rapidxml.
DepthScan scanDepth(Reader reader, const char* text, std::size_t length, int tinyXmlEncoding = 0,
                    int limit = kMaxDepth);

// "elements nested deeper than 256 levels (line 12)": the reason given for a refused text.
std::string tooDeepText(const char* text, std::size_t offset, int limit = kMaxDepth);

// The element depth of a tree a reader has built (0 without elements), walked without recursion:
// what scanDepth is checked against.
int treeDepth(const TiXmlNode& root);
int treeDepth(const rapidxml::xml_node<char>& root);

// For the direct rapidxml users, before document.parse<0>(text): throws rapidxml::parse_error
// ("elements nested too deep", at the offending element) when the text nests deeper than the cap,
// so that their existing handling of a malformed file takes it.
void throwIfTooDeepForRapidXml(char* text);

} // namespace Xml

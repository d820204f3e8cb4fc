// The nesting walk of Xml/Depth.h against the readers themselves: whatever the input, the depth
// TinyXML (in each encoding) and rapidxml really build is never more than the walk measured. The
// cap is small here, so that short inputs reach it; a walk that missed an element TinyXML or
// rapidxml descends into would let deep input past the cap and overflow the stack.
#include "Xml/Depth.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
constexpr int kLimit = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Cut at the first zero and padded with zeros, as Xml::TiXmlDocument gives TinyXML its text:
    // TinyXML may step a few bytes past the end.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::min(text.size(), text.find('\0')));
    size = text.size();
    text.append(8, '\0');
    for (const TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
        const Xml::DepthScan scan = Xml::scanDepth(Xml::Reader::TinyXml, text.c_str(), size, encoding, kLimit);
        if (scan.tooDeep())
            continue;
        ::TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, encoding);
        if (Xml::treeDepth(document) > scan.depth)
            std::abort(); // TinyXML went deeper than the walk saw
    }
    const Xml::DepthScan scan = Xml::scanDepth(Xml::Reader::RapidXml, text.c_str(), size, 0, kLimit);
    if (!scan.tooDeep()) {
        rapidxml::xml_document<> document;
        try {
            document.parse<0>(&text[0]);
            if (Xml::treeDepth(document) > scan.depth)
                std::abort(); // rapidxml went deeper than the walk saw
        } catch (const rapidxml::parse_error&) {
        }
    }
    return 0;
}

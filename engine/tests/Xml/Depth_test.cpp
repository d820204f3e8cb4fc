// The nesting cap of both XML readers: text nested 200,000 levels deep is refused instead of
// overflowing the stack, the cap itself is accepted, and the walk that measures the nesting sees
// it as each reader does (what the reader skips as comments, quoted values, entities or
// multi-byte characters does not hide an element from it).
#include "Support/FileTestSupport.h"

#include "Xml/Depth.h"
#include "Xml/ReadOnlyDocument.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <string>

namespace {

std::string repeat(const std::string& text, int times)
{
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// "<a>" n times, then "</a>" n times.
std::string nested(int levels) { return repeat("<a>", levels) + repeat("</a>", levels); }

// The element depth TinyXML really built (what it linked before any error).
int tinyXmlDepth(const std::string& text)
{
    ::TiXmlDocument document; // the library's own parse, without our check
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    return Xml::treeDepth(document);
}

// The element depth of rapidxml's tree; -1 when the text does not parse.
int rapidXmlDepth(std::string text)
{
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(&text[0]);
    } catch (const rapidxml::parse_error&) {
        return -1;
    }
    return Xml::treeDepth(document);
}

int scanned(Xml::Reader reader, const std::string& text, int limit = Xml::kMaxDepth)
{
    return Xml::scanDepth(reader, text.c_str(), text.size(), TIXML_ENCODING_UNKNOWN, limit).depth;
}

} // namespace

TEST(XmlDepth, TwoHundredThousandLevelsAreRefusedByBothReadersAndTheCapIsAccepted)
{
    filetest::TempWorkingFolder work;
    filetest::LogCapture log(work.path() / "log.htm");
    const std::string deep = nested(200000);
    filetest::writeFile("deep.xml", deep);

    Xml::TiXmlDocument tiny;
    tiny.ParseText(deep);
    EXPECT_TRUE(tiny.Error());
    EXPECT_TRUE(tiny.TooDeep());
    EXPECT_EQ(tiny.RootElement(), nullptr);
    EXPECT_EQ(tiny.ErrorText(), "elements nested deeper than 256 levels (line 1)");
    Xml::TiXmlDocument loaded;
    EXPECT_FALSE(loaded.LoadFile("deep.xml"));
    EXPECT_EQ(log.count("deep.xml: Error while parsing XML-file: elements nested deeper than 256 levels"), 1u);
    // Parse itself, as the direct callers use it.
    Xml::TiXmlDocument direct;
    EXPECT_EQ(direct.Parse(deep.c_str()), nullptr);
    EXPECT_TRUE(direct.TooDeep());

    Xml::ReadOnlyDocument rapid;
    EXPECT_FALSE(rapid.load("deep.xml"));
    EXPECT_EQ(rapid.errorText(), "elements nested deeper than 256 levels (line 1)");
    EXPECT_EQ(log.count("deep.xml: elements nested deeper than 256 levels"), 1u);
    std::string buffer = deep;
    EXPECT_THROW(Xml::throwIfTooDeepForRapidXml(&buffer[0]), rapidxml::parse_error);

    // A parse after a refused one starts clean; the cap itself is fine for both.
    const std::string atCap = nested(Xml::kMaxDepth);
    tiny.Clear();
    tiny.ParseText(atCap);
    EXPECT_FALSE(tiny.Error()) << tiny.ErrorText();
    EXPECT_FALSE(tiny.TooDeep());
    EXPECT_TRUE(rapid.parse(atCap, "cap.xml")) << rapid.errorText();
    EXPECT_EQ(rapid.errorText(), "");
    EXPECT_TRUE(rapid.parse(nested(Xml::kMaxDepth + 1), "over.xml") == false);
    Xml::TiXmlDocument over;
    over.ParseText(nested(Xml::kMaxDepth + 1));
    EXPECT_TRUE(over.TooDeep());
}

// Each text nests "levels" deep for the reader; what the reader passes over must not hide an
// element from the walk. The walk must see the depth the reader builds, never less.
TEST(XmlDepth, TheWalkSeesTheNestingAsEachReaderDoes)
{
    struct Case {
        const char* name;
        std::string text;
        int tinyXml; // the depth each reader builds
        int rapidXml; // -1: rapidxml refuses the text
    };
    const int n = 40;
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string legacy = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
    const Case cases[] = {
        {"plain", nested(n), n, n},
        // An empty element is a level of its own.
        {"empty elements", repeat("<a><b/><c x='1'/>", n) + repeat("</a>", n), n + 1, n + 1},
        {"end tags in comments", repeat("<a><!-- </a> -->", n) + repeat("</a>", n), n, n},
        {"end tags with white space before '>'", repeat("<a>", n) + repeat("</a >", n), n, n},
        // TinyXML reads comments byte by byte, even in UTF-8: a lead byte does not hide "-->".
        {"a lead byte before the end of a comment", utf8 + repeat("<a><!-- \xea-->", n) + repeat("</a>", n), n, n},
        {"end tags in quoted values", repeat("<a v=\"</a>\" w='</a>'>", n) + repeat("</a>", n), n, n},
        {"end tags in CDATA", repeat("<a><![CDATA[</a>]]>", n) + repeat("</a>", n), n, n},
        // TinyXML ends a DOCTYPE at its first '>' and stops at the text after it.
        {"end tags in a DOCTYPE", "<!DOCTYPE a [ <!ENTITY x '</a>'> ]>" + nested(n), 0, n},
        // TinyXML takes "&#...#;" as one character whatever lies between; rapidxml stops there.
        {"end tags inside a numeric entity", repeat("<a>&#</a>#;", n) + repeat("</a>", n), n, -1},
        {"end tags inside a hexadecimal entity", repeat("<a>&#x</a>x;", n) + repeat("</a>", n), n, -1},
        // In UTF-8 TinyXML steps over a lead byte's whole sequence, "</a" with it.
        {"end tags behind a UTF-8 lead byte", utf8 + repeat("<a>\xE3</a>", n) + repeat("</a>", n), n, -1},
        {"the same bytes in a legacy encoding", legacy + repeat("<a>\xE3</a>", n) + repeat("</a>", n), 1, -1},
        {"a quote stepped over in UTF-8", utf8 + repeat("<a v=\"\xC3\"></a>\">", n) + repeat("</a>", n), n, -1},
        // rapidxml ends a processing instruction at its first "?>", quotes or not.
        {"a processing instruction", repeat("<a><?p \"?></a>\"?>", n) + repeat("</a>", n), 1, -1},
        // rapidxml does not match end tags to names: it goes on, one level deeper than n.
        {"a mismatched end tag stops TinyXML", "<a><b></a>" + nested(n), 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tinyXmlDepth(c.text), c.tinyXml) << c.name;
        EXPECT_EQ(rapidXmlDepth(c.text), c.rapidXml) << c.name;
        EXPECT_GE(scanned(Xml::Reader::TinyXml, c.text), c.tinyXml) << c.name;
        EXPECT_GE(scanned(Xml::Reader::RapidXml, c.text), c.rapidXml) << c.name;
        // With the cap below the real depth, the text is refused.
        if (c.tinyXml > 1) {
            EXPECT_TRUE(Xml::scanDepth(Xml::Reader::TinyXml, c.text.c_str(), c.text.size(), 0, c.tinyXml - 1).tooDeep())
                << c.name;
        }
        if (c.rapidXml > 1) {
            EXPECT_TRUE(Xml::scanDepth(Xml::Reader::RapidXml, c.text.c_str(), c.text.size(), 0, c.rapidXml - 1).tooDeep())
                << c.name;
        }
    }
    EXPECT_EQ(scanned(Xml::Reader::RapidXml, "<a><b></a>" + nested(n)), n + 1);
    // Well-formed text is measured exactly, so nothing shallow is refused.
    const std::string wellFormed = repeat("<a><!-- c --><b x='&lt;'>t</b><c/>", n) + repeat("</a>", n);
    EXPECT_EQ(scanned(Xml::Reader::TinyXml, wellFormed), n + 1);
    EXPECT_EQ(scanned(Xml::Reader::RapidXml, wellFormed), n + 1);
    EXPECT_EQ(tinyXmlDepth(wellFormed), n + 1);
    EXPECT_EQ(rapidXmlDepth(wellFormed), n + 1);
}

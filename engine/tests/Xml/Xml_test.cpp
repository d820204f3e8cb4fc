// XML through the file layer (pack before disk, language folder), error reports, the attribute
// readers and the read-only rapidxml documents.
#include "Support/FileTestSupport.h"

#include "Core/Util/LocaleSettings.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "Xml/TinyXml.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

using namespace filetest;

namespace {

// Gives the root's "from" attribute, which tells the tests which copy of a file was loaded. A
// document without a root gives "<no root>", so a failed load shows up as a readable mismatch and
// not as a null pointer access.
std::string rootValue(const Xml::TiXmlDocument& document)
{
    const Xml::TiXmlElement* root = document.RootElement();
    return root ? Xml::getStringAttribute(root, "from") : "<no root>";
}

} // namespace

TEST(XmlDocument, PackBeforeDiskAndEmptyMemberFallsBack)
{
    TempWorkingFolder work;
    // Both XML names in the pack also exist on disk with a different "from" value, so the value
    // read back shows which source won. The member layers/empty.xml has zero bytes.
    writeFile("p.tar", tarBytes({{"layers/menu.xml", "<l from=\"pack\"/>"}, {"layers/empty.xml", ""}}));
    writeFile("layers/menu.xml", "<l from=\"disk\"/>");
    writeFile("layers/empty.xml", "<l from=\"disk\"/>");
    writeFile("layers/disk.xml", "<l from=\"disk\"/>");
    // Has to follow the writing of p.tar, because the index can hold only packs that exist when it
    // is built.
    work.indexPacks();

    // The capitals and the backslash differ from the member name layers/menu.xml, and the lookup
    // must still find it. ValueStr() below keeps the spelling the caller passed.
    Xml::TiXmlDocument document = Xml::openDocument("Layers\\Menu.xml");
    EXPECT_FALSE(document.Error());
    EXPECT_EQ(rootValue(document), "pack");
    EXPECT_EQ(document.ValueStr(), "Layers\\Menu.xml");
    // A zero-length member does not hide the disk file: the pack is passed over and the root comes
    // from disk.
    EXPECT_EQ(rootValue(Xml::openDocument("layers/empty.xml")), "disk");
    EXPECT_EQ(rootValue(Xml::openDocument("layers/disk.xml")), "disk");

    // LoadFile() reloads the file named by the document's value.
    Xml::TiXmlDocument named("layers/menu.xml");
    EXPECT_TRUE(named.LoadFile());
    EXPECT_EQ(rootValue(named), "pack");
}

TEST(XmlDocument, LanguageFolderOnDisk)
{
    TempWorkingFolder work;
    writeFile("de/Layers.xml", "<l from=\"german\"/>");
    Core::LocaleSettings::setLanguageFolder("de/");
    Xml::TiXmlDocument document;
    // The plain path Layers.xml is not written in this test, so "german" can come only from the
    // copy under de/.
    EXPECT_TRUE(document.LoadFile("Layers.xml"));
    EXPECT_EQ(rootValue(document), "german");
}

TEST(XmlDocument, FailuresAreReported)
{
    TempWorkingFolder work;
    // Declared after the folder because it takes its path from there; locals are destroyed in
    // reverse order, so the log goes first.
    LogCapture log(work.path() / "log.htm");
    writeFile("empty.xml", "");
    // The closing tag of a arrives while b is still open, which makes the document malformed.
    writeFile("broken.xml", "<a>\r\n<b>\r\n</a>");

    Xml::TiXmlDocument missing;
    EXPECT_FALSE(missing.LoadFile("missing.xml"));
    EXPECT_TRUE(missing.Error());
    EXPECT_EQ(missing.RootElement(), nullptr);
    // A missing file gives one log entry with the reason and the name. The counts are exact, so
    // reporting the same failure from two layers would fail here.
    EXPECT_EQ(log.count("File not found"), 1u);
    EXPECT_EQ(log.count("missing.xml"), 1u);

    Xml::TiXmlDocument empty;
    EXPECT_FALSE(empty.LoadFile("empty.xml"));
    // An empty file fails to load like a missing one, but its name does not reach the log.
    EXPECT_EQ(log.count("empty.xml"), 0u);

    Xml::TiXmlDocument broken;
    EXPECT_FALSE(broken.LoadFile("broken.xml"));
    EXPECT_EQ(log.count("broken.xml: Error while parsing XML-file"), 1u);
    EXPECT_TRUE(broken.Error());
    // Rows count from 1, so a parse error has to carry a real position and not the zero of an
    // unset one.
    EXPECT_GE(broken.ErrorRow(), 1);
}

TEST(XmlDocument, LineEndsArriveAsNewlines)
{
    TempWorkingFolder work;
    // CDATA keeps the parser from condensing white space, so the line ends reach GetText() as the
    // file layer delivered them. The pair \r\n becomes one \n, and the lone \r becomes one too.
    writeFile("p.tar", tarBytes({{"t.xml", "<t><![CDATA[one\r\ntwo\rthree]]></t>"}}));
    work.indexPacks();
    Xml::TiXmlDocument document = Xml::openDocument("t.xml");
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->GetText(), "one\ntwo\nthree");
}

TEST(XmlDocument, SaveReplacesTheFileWhole)
{
    TempWorkingFolder work;
    writeFile("Saves/game.xml", "<old/>");
    Xml::TiXmlDocument document;
    document.Parse("<game level=\"3\"/>");
    // The folder was created as Saves, while this path has a small s and a backslash. Reading
    // Saves/game.xml afterwards shows that the existing file was replaced and no second one was
    // made beside it.
    EXPECT_TRUE(document.SaveFile("saves\\game.xml"));
    EXPECT_NE(readFile("Saves/game.xml").find("level=\"3\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Saves/game.xml.tmp"));
    // Saving does not create a missing folder; it reports the failure through its result.
    EXPECT_FALSE(document.SaveFile("no-such-folder/game.xml"));
}

namespace {

struct AttributeCase
{
    const char* attribute;
    bool boolValue;
    int intValue;
    float floatValue;
};

// The same element for both libraries.
const char* const kElement =
    "<e t=\"true\" T=\"True\" yes=\"yes\" one=\"1\" empty=\"\" neg=\"-12\" oct=\"07\" zero=\"0\""
    " f=\"1.5abc\" abc=\"abc\"/>";

// For the bool reader just "true" and "1" count as true, so "True" and "yes" are false. The float
// reader takes the leading number: "1.5abc" gives 1.5, "07" gives 7, and text without a number
// gives 0. The names t and T are two separate attributes.
const AttributeCase kCases[] = {
    {"t", true, 0, 0.0f},    {"T", false, 0, 0.0f},     {"yes", false, 0, 0.0f}, {"one", true, 1, 1.0f},
    {"empty", false, 0, 0.0f}, {"neg", false, -12, -12.0f}, {"oct", false, 0, 7.0f}, {"zero", false, 0, 0.0f},
    {"f", false, 1, 1.5f},   {"abc", false, 0, 0.0f},
};

// Runs the same expectations on a node of either library, so the two sets of readers cannot drift
// apart.
template <class Node>
void checkReaders(const Node* node)
{
    for (const AttributeCase& c : kCases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_TRUE(Xml::hasAttribute(node, c.attribute));
        EXPECT_EQ(Xml::getBoolAttribute(node, c.attribute), c.boolValue);
        // The default is the opposite of the expected value, so a reader that fell back to it
        // would fail. A present but unreadable value such as "abc" is false, not the default; the
        // 99.0f below does the same for floats.
        EXPECT_EQ(Xml::getBoolAttribute(node, c.attribute, !c.boolValue), c.boolValue);
        EXPECT_EQ(Xml::getFloatAttribute(node, c.attribute, 99.0f), c.floatValue);
        EXPECT_EQ(Xml::getFloatAttribute(node, c.attribute), c.floatValue);
    }
    EXPECT_EQ(Xml::getIntAttribute(node, "neg", 5), -12);
    // The int reader gives 0 for "07", where the float reader gives 7. As the attribute is
    // present, the default 5 is not used.
    EXPECT_EQ(Xml::getIntAttribute(node, "oct", 5), 0);
    EXPECT_EQ(Xml::getIntAttribute(node, "zero", 5), 0);
    EXPECT_EQ(Xml::getIntAttribute(node, "neg"), -12);
    // Present but empty is different from absent: the result is the empty string and not "d".
    EXPECT_EQ(Xml::getStringAttribute(node, "empty", "d"), "");
    EXPECT_EQ(Xml::getStringAttribute(node, "neg"), "-12");

    // Absent attributes (and case-different names) give the defaults.
    EXPECT_FALSE(Xml::hasAttribute(node, "missing"));
    EXPECT_FALSE(Xml::hasAttribute(node, "NEG"));
    EXPECT_EQ(Xml::getFloatAttribute(node, "missing", 2.5f), 2.5f);
    EXPECT_EQ(Xml::getIntAttribute(node, "missing", 7), 7);
    EXPECT_EQ(Xml::getStringAttribute(node, "missing", "dflt"), "dflt");
    EXPECT_TRUE(Xml::getBoolAttribute(node, "missing", true));
    EXPECT_EQ(Xml::getIntAttribute(node, "missing"), 0);
    EXPECT_EQ(Xml::getStringAttribute(node, "missing"), "");
    EXPECT_FALSE(Xml::getBoolAttribute(node, "missing"));
    // A null node acts like an absent attribute. The cast is needed because a bare nullptr carries
    // no node type to choose the reader by.
    EXPECT_EQ(Xml::getIntAttribute(static_cast<const Node*>(nullptr), "neg", 3), 3);
}

} // namespace

TEST(XmlAttributes, ReadersForBothLibraries)
{
    Xml::TiXmlDocument tiny;
    tiny.Parse(kElement);
    ASSERT_NE(tiny.RootElement(), nullptr);
    checkReaders<Xml::TiXmlElement>(tiny.RootElement());

    Xml::ReadOnlyDocument rapid;
    ASSERT_TRUE(rapid.parse(kElement, "inline"));
    checkReaders<Xml::RapidNode>(rapid.root("e"));

    EXPECT_EQ(boolToString(true), "true");
    EXPECT_EQ(boolToString(false), "false");
}

TEST(ReadOnlyDocument, LoadsFromDiskAndCatchesParseErrors)
{
    TempWorkingFolder work;
    LogCapture log(work.path() / "log.htm");
    writeFile("texts.xml", "<texts><t id=\"a\">A</t></texts>");
    writeFile("broken.xml", "<texts><t id=\"a\">A</texts>");
    // The text stops inside an attribute value, so the parser reaches the end of the input in the
    // middle of a token.
    writeFile("cut.xml", "<texts><t id=\"a");
    writeFile("p.tar", tarBytes({{"packed.xml", "<p/>"}}));
    work.indexPacks();

    Xml::ReadOnlyDocument good;
    // The file was written as texts.xml, so disk names are matched without regard to case here as
    // well.
    ASSERT_TRUE(good.load("TEXTS.XML"));
    ASSERT_NE(good.root("texts"), nullptr);
    EXPECT_EQ(Xml::getStringAttribute(good.root()->first_node("t"), "id"), "a");

    for (const char* name : {"broken.xml", "cut.xml"}) {
        SCOPED_TRACE(name);
        Xml::ReadOnlyDocument bad;
        // rapidxml reports parse errors by throwing; load() has to turn that into false, leave no
        // root behind and log the file name once.
        EXPECT_FALSE(bad.load(name));
        EXPECT_EQ(bad.root(), nullptr);
        EXPECT_EQ(log.count(std::string(name) + ": "), 1u);
    }
    Xml::ReadOnlyDocument packed;
    EXPECT_FALSE(packed.load("packed.xml")); // whole-file reads come from the disk only
    Xml::ReadOnlyDocument missing;
    EXPECT_FALSE(missing.load("missing.xml"));
}

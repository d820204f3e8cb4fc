/*
 * Loads text tables from OpenDocument and Excel spreadsheets into a TextStore and checks which
 * texts arrive. Small builder functions compose the XML of rows and cells, and writeOds packs the
 * OpenDocument form into a zip. The header row decides the columns: the id and the attributes
 * stand in the first two, and the text comes from the column headed by the current language.
 * loadText tries the ".ods" of the same base name before the Excel route, while loadTextOds and
 * loadTextXml take one route directly. The fixture supplies a temporary folder, a captured log and
 * an empty store, so both the texts and the reports can be counted.
 */
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

#include "Core/Util/LocaleSettings.h"
#include "Core/GameData/TextStore.h"
#include "Core/GameData/TextTables.h"
#include "Support/FileTestSupport.h"

namespace {

using filetest::LogCapture;
using filetest::TempWorkingFolder;

// An OpenDocument spreadsheet: a zip archive with the members "mimetype" and "content.xml".
void writeOds(const std::string& path, const std::string& content)
{
    // The ASSERT macros leave only this helper on failure; the calling test goes on and then fails
    // at its load.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const std::pair<const char*, std::string> members[] = {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}};
    for (const auto& [name, bytes] : members) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Puts the rows into the first table and adds a second one, "Ignored", whose text must not appear
// in the store. The namespaces are bound to "o", "t" and "x", so the tests pass only if the loader
// does not insist on the official URIs.
std::string odsDocument(const std::string& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\">"
           "<office:body><office:spreadsheet><table:table table:name=\"Texts\">"
           + rows
           + "</table:table><table:table table:name=\"Ignored\"><table:table-row><table:table-cell>"
             "<text:p>second table</text:p></table:table-cell></table:table-row></table:table>"
             "</office:spreadsheet></office:body></office:document-content>";
}

// One element can stand for several columns: cell("", 3) writes a single empty cell that moves the
// next cell three columns on. The attribute is left out for a count of 1.
std::string cell(const std::string& paragraphs, int repeated = 1)
{
    std::string attributes = repeated > 1 ? " table:number-columns-repeated=\"" + std::to_string(repeated) + "\"" : "";
    return "<table:table-cell" + attributes + ">" + paragraphs + "</table:table-cell>";
}

// The content goes in without escaping, so that callers can pass markup such as "text:s" or
// "text:span".
std::string p(const std::string& content)
{
    return "<text:p>" + content + "</text:p>";
}

// Header: "ID", an empty cell repeated three times (columns 2 to 4), "Russian" in 5, "English" in 6.
const std::string odsTable = odsDocument(
    "<table:table-row>" + cell(p("ID")) + cell("", 3) + cell(p("Russian")) + cell(p("English")) + "</table:table-row>"
    // Two paragraphs and a run of three spaces.
    + "<table:table-row>" + cell(p("greeting")) + cell(p("color=red")) + cell("", 3) + cell(p("Hello,") + p("a<text:s text:c=\"3\"/>b"))
    + "</table:table-row>"
    // One cell repeated twice serves the Russian and the English column.
    + "<table:table-row>" + cell(p("both")) + cell("", 3) + cell(p("same"), 2) + "</table:table-row>"
    // A leading "text:s" in the attribute column: the paragraph's last child is taken.
    + "<table:table-row>" + cell(p("spaced")) + cell(p("<text:s/>align=left")) + cell("", 3)
    + cell(p("<text:span>styled</text:span> text")) + "</table:table-row>"
    // No id: skipped. No text in the language column: an empty text.
    + "<table:table-row>" + cell("") + cell(p("x")) + cell("", 3) + cell(p("orphan")) + "</table:table-row>"
    + "<table:table-row>" + cell(p("untranslated")) + cell("", 3) + cell(p("only Russian")) + "</table:table-row>"
    // Paragraphs without children are empty texts, not a fault.
    + "<table:table-row>" + cell(p("blank")) + cell("<text:p/>") + cell("", 3) + cell("<text:p/>") + "</table:table-row>");

// The sheet's element name is a parameter because workbooks occur with and without the "ss:"
// prefix. Both the default namespace and "ss" are bound to the same URI.
std::string excelDocument(const std::string& rows, const std::string& sheet = "ss:Worksheet")
{
    return "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?>"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><"
           + sheet + " ss:Name=\"Texts\"><Table>" + rows + "</Table></" + sheet + "></Workbook>";
}

// An index above 0 writes "ss:Index", the 1-based column of the cell, with which a row skips empty
// columns. Empty data gives a cell without a Data element.
std::string xcell(const std::string& data, int index = 0)
{
    std::string attributes = index > 0 ? " ss:Index=\"" + std::to_string(index) + "\"" : "";
    return "<Cell" + attributes + ">" + (data.empty() ? "" : "<Data ss:Type=\"String\">" + data + "</Data>")
           + "</Cell>";
}

// The header puts English in column 5. Of the five rows below it, "greeting", "jump" and
// "untranslated" have an id; the other two have an empty first cell, once without Data and once
// with an empty one, and are skipped. "untranslated" ends at column 3, so its text is empty.
const std::string excelTable = excelDocument(
    "<Row>" + xcell("ID") + xcell("Attributes") + xcell("English", 5) + "</Row>"
    + "<Row>" + xcell("greeting") + xcell("color=red") + xcell("Hello,&#10;world", 5) + "</Row>"
    // "ss:Index" 5 right after column 1; the attribute cell is missing.
    + "<Row>" + xcell("jump") + xcell("far", 5) + "</Row>"
    + "<Row>" + xcell("") + xcell("skipped", 5) + "</Row>"
    + "<Row>" + xcell("untranslated") + xcell("b") + xcell("c") + "</Row>"
    + "<Row><Cell><Data/></Cell>" + xcell("no id", 5) + "</Row>");

class TextTableTest : public ::testing::Test
{
protected:
    void write(const std::string& name, const std::string& bytes) { filetest::writeFile(folder.path() / name, bytes); }

    // Must stand before the log, whose path is made from it: members are built in this order and
    // destroyed in reverse, so the log goes before its folder.
    TempWorkingFolder folder;
    LogCapture log{folder.path() / "log.htm"};
    Core::TextStore texts;
};

TEST_F(TextTableTest, ReadsOpenDocumentSpreadsheets)
{
    writeOds("Texts.ods", odsTable);
    ASSERT_TRUE(Core::loadTextOds("Texts.ods", false, texts));

    // Six rows follow the header and the one without an id is dropped.
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.getText("greeting").attributes, "color=red");
    // The two paragraphs are joined by a line break, and "text:s" with a count of 3 becomes three
    // spaces between "a" and "b".
    EXPECT_EQ(texts.getText("greeting").text, "Hello,\na   b");
    // The id fills column 1 and the empty cell columns 2 to 4, so the repeated cell covers 5 and
    // 6, and English in column 6 finds "same".
    EXPECT_EQ(texts.getText("both").text, "same");
    EXPECT_EQ(texts.getText("spaced").attributes, "align=left");
    EXPECT_EQ(texts.getText("spaced").text, "styled text");
    EXPECT_EQ(texts.getText("untranslated").text, "");
    EXPECT_EQ(texts.getText("blank").attributes, "");
    EXPECT_EQ(texts.getText("blank").text, "");
    EXPECT_FALSE(texts.hasText(""));
    EXPECT_EQ(log.count("ERROR"), 0u) << log.text();
}

TEST_F(TextTableTest, ReadsExcelWorkbooks)
{
    write("Texts.xml", excelTable);
    ASSERT_TRUE(Core::loadTextXml("Texts.xml", false, texts));

    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts.getText("greeting").attributes, "color=red");
    // The character reference "&#10;" in the cell arrives as a line break.
    EXPECT_EQ(texts.getText("greeting").text, "Hello,\nworld");
    EXPECT_EQ(texts.getText("jump").attributes, "");
    EXPECT_EQ(texts.getText("jump").text, "far");
    EXPECT_EQ(texts.getText("untranslated").text, "");

    // A workbook whose sheet has no "ss:" prefix.
    Core::TextStore plain;
    write("Plain.xml", excelDocument("<Row>" + xcell("ID") + xcell("English") + "</Row><Row>"
                                                   + xcell("id") + xcell("text") + "</Row>",
                                                   "Worksheet"));
    ASSERT_TRUE(Core::loadTextXml("Plain.xml", false, plain));
    EXPECT_EQ(plain.getText("id").attributes, "text");  // column 2 is both attributes and language
    EXPECT_EQ(plain.getText("id").text, "text");
}

TEST_F(TextTableTest, SecondLoadKeepsTheFirstTextsAndReloadReplacesThem)
{
    writeOds("Texts.ods", odsTable);
    ASSERT_TRUE(Core::loadText("Texts.xml", false, texts));  // the ".ods" of the same base name
    EXPECT_EQ(texts.getText("greeting").text, "Hello,\na   b");

    write("More.xml", excelTable);
    ASSERT_TRUE(Core::loadText("More.xml", false, texts));  // no "More.ods": the Excel route
    EXPECT_EQ(texts.getText("greeting").text, "Hello,\na   b");
    EXPECT_EQ(texts.getText("jump").text, "far");
    // "More.xml" brings three ids. Two are already in the store and are reported while their first
    // texts stay; "jump" is new and is added in silence.
    EXPECT_EQ(log.count("Text resource 'greeting' already loaded"), 1u);
    EXPECT_EQ(log.count("Text resource 'untranslated' already loaded"), 1u);
    EXPECT_EQ(log.count("already loaded"), 2u);

    // With the second argument true an existing text is replaced, and the count of reports stays
    // at 2.
    ASSERT_TRUE(Core::loadText("More.xml", true, texts));
    EXPECT_EQ(texts.getText("greeting").text, "Hello,\nworld");
    EXPECT_EQ(log.count("already loaded"), 2u);
}

TEST_F(TextTableTest, HeaderWithoutTheLanguageIsReportedByEachRoute)
{
    Core::LocaleSettings::language = "German";
    writeOds("Texts.ods", odsTable);
    EXPECT_FALSE(Core::loadText("Texts.ods", false, texts));  // both routes try the file
    EXPECT_EQ(log.count("Unknown language German"), 1u);  // the ".ods" is no Excel workbook

    write("Texts.xml", excelTable);
    write("Other.xml", excelTable);
    // No "Other.ods" lies beside this file, so the Excel route reads the header itself and adds
    // its own report to the first one.
    EXPECT_FALSE(Core::loadText("Other.xml", false, texts));
    EXPECT_EQ(log.count("Unknown language German"), 2u);
    EXPECT_EQ(texts.size(), 0u);

    // The language is compared byte for byte: a Cyrillic header.
    Core::LocaleSettings::language = "Russian";
    // The same table now gives column 5: "untranslated", empty in English, has a text here.
    ASSERT_TRUE(Core::loadTextOds("Texts.ods", false, texts));
    EXPECT_EQ(texts.getText("both").text, "same");
    EXPECT_EQ(texts.getText("untranslated").text, "only Russian");
}

TEST_F(TextTableTest, UnusableFilesReadNothingSilently)
{
    write("broken.ods", "PK this is no zip archive");
    write("notxml.xml", "<Workbook><Row>");
    write("other.xml", "<office:document-content><office:body/></office:document-content>");
    write("empty.xml", excelDocument(""));
    // "broken.xml" leads to the damaged "broken.ods", after which no file of its own name is left
    // to try. "x" is shorter than an extension, so finding the base name must cope with that.
    for (const char* name : {"missing.xml", "broken.xml", "notxml.xml", "other.xml", "empty.xml", "x"})
        EXPECT_FALSE(Core::loadText(name, false, texts)) << name;
    EXPECT_EQ(texts.size(), 0u);
    EXPECT_EQ(log.count("ERROR"), 0u) << log.text();

    // A header alone is a table without texts.
    write("header.xml", excelDocument("<Row>" + xcell("ID") + xcell("English", 3) + "</Row>"));
    // Success means that a header with the language was found, not that texts were read. A
    // workbook without rows fails above, while this one succeeds with an empty store.
    EXPECT_TRUE(Core::loadText("header.xml", false, texts));
    EXPECT_EQ(texts.size(), 0u);
}

TEST_F(TextTableTest, HugeRepeatCountsAndSpaceRunsStayBounded)
{
    writeOds("Big.ods", odsDocument("<table:table-row>" + cell(p("ID")) + cell("", 2000000000) + cell(p("English"))
                                    + "</table:table-row><table:table-row>" + cell(p("id")) + cell("", 2000000000)
                                    + cell(p("<text:s text:c=\"2000000000\"/>x")) + "</table:table-row>"));
    // Both rows use the same repeat count of two billion, so "id" and its text must still line up
    // with the header after the count is limited. The run of spaces is cut below 100000
    // characters, but the "x" behind it has to survive.
    ASSERT_TRUE(Core::loadTextOds("Big.ods", false, texts));
    const std::string& text = texts.getText("id").text;
    EXPECT_EQ(text.back(), 'x');
    EXPECT_LT(text.size(), 100000u);
}

TEST_F(TextTableTest, StoreOrderAndUnknownIds)
{
    // Added as "b", then "a", but walked in id order. An empty id marks the end of the walk, and
    // it is also the answer for an unknown id or an empty store.
    texts.addText({"b", "", "2"});
    texts.addText({"a", "", "1"});
    EXPECT_EQ(texts.getFirstTextId(), "a");
    EXPECT_EQ(texts.getNextTextId("a"), "b");
    EXPECT_EQ(texts.getNextTextId("b"), "");
    EXPECT_EQ(texts.getNextTextId("zzz"), "");
    // An unknown id gives an empty text and one log line, so callers need no check before using
    // the result.
    EXPECT_EQ(texts.getText("zzz").text, "");
    EXPECT_EQ(log.count("Not found text: zzz"), 1u);
    texts.clear();
    EXPECT_EQ(texts.getFirstTextId(), "");
}

} // namespace

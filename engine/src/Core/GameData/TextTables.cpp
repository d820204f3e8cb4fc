/*
 * Reads one language's texts from a spreadsheet, either OpenDocument or Excel 2003 XML, and hands
 * the rows to a TextSink. loadText tries the OpenDocument reader first and the Excel one when that
 * fails. Each reader parses the buffer in place, finds the language's column in the first row,
 * then takes the id from column 1, the attributes from column 2 and the text from the language's
 * column of every later row. storeTextRow settles duplicates. Columns count from 1, so 0 can mean
 * "not found". The parsed nodes point into the caller's buffer, which must outlive them.
 */
#include "Core/GameData/TextTables.h"

#include <cstring>
#include <exception>
#include <vector>

#include <rapidxml.hpp>

#include "Core/Files/FileUtils.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Core/Files/ZipArchive.h"
#include "Xml/Depth.h"

namespace Core {

namespace {

using Node = rapidxml::xml_node<char>;

// Columns are counted in 64 bits: a repeat count comes from the file and may be huge.
using Column = long long;

// A "text:s" stands for this many spaces at most; the count comes from the file.
const int maxSpaceRun = 65536;

std::string nodeValue(const Node* node)
{
    return node ? std::string(node->value(), node->value_size()) : std::string();
}

// The text of a cell's first child node: a paragraph or "Data" element without children is empty.
std::string firstChildText(const Node* element)
{
    // first_node() is null for an element without children, which nodeValue turns into an empty
    // string.
    return nodeValue(element->first_node());
}

const char* attributeValue(const Node* element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    // Usable as a C string because parse<0> writes terminating zeros into the buffer.
    return attribute ? attribute->value() : nullptr;
}

void reportUnknownLanguage(const std::string& language)
{
    logError("Unknown language " + language);
}

// ---- OpenDocument ------------------------------------------------------------------------------

Column repeatCount(const Node* cell)
{
    const char* repeated = attributeValue(cell, "table:number-columns-repeated");
    const int count = repeated ? ParseInt(repeated) : 1;
    // Zero and negative counts become 1, so every cell moves the column on by at least one.
    return count < 1 ? 1 : count;
}

// A paragraph's text: "text:s" is a run of spaces ("text:c" of them, 1 when absent), every other
// child gives its value.
std::string paragraphText(const Node* paragraph)
{
    std::string text;
    for (const Node* child = paragraph->first_node(); child; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element && std::strcmp(child->name(), "text:s") == 0) {
            const char* countText = attributeValue(child, "text:c");
            int count = countText ? ParseInt(countText) : 1;
            // Bounds the memory one element can claim: -3 gives no spaces and 100000 gives 65536.
            count = count < 0 ? 0 : (count > maxSpaceRun ? maxSpaceRun : count);
            text.append(std::size_t(count), ' ');
        } else {
            text.append(child->value(), child->value_size());
        }
    }
    return text;
}

std::string cellText(const Node* cell)
{
    std::string text;
    // A flag rather than a test for empty text, so a leading empty paragraph keeps its line break:
    // "", "a" gives "\na".
    bool first = true;
    for (const Node* p = cell->first_node("text:p"); p; p = p->next_sibling("text:p")) {
        if (!first)
            text += '\n';
        text += paragraphText(p);
        first = false;
    }
    return text;
}

// The attribute column keeps the text after a leading "text:s" (the paragraph's last child).
std::string attributeCellText(const Node* paragraph)
{
    const Node* first = paragraph->first_node();
    if (first && first->type() == rapidxml::node_element && std::strcmp(first->name(), "text:s") == 0)
        return nodeValue(paragraph->last_node());
    return nodeValue(first);
}

// The first column whose cell's first paragraph starts with the language; 0 when none does.
Column findOdsLanguageColumn(const Node* header, const std::string& language)
{
    // Counts the columns already passed. After an id cell and a blank cell repeated 3 times it is
    // 4, so a match in the next cell returns 5.
    Column column = 0;
    for (const Node* cell = header->first_node("table:table-cell"); cell;
         cell = cell->next_sibling("table:table-cell")) {
        const Node* paragraph = cell->first_node("text:p");
        if (paragraph && firstChildText(paragraph) == language)
            return column + 1;
        column += repeatCount(cell);
    }
    return 0;
}

TextTableRow readOdsRow(const Node* row, Column languageColumn)
{
    TextTableRow result;
    Column column = 0;
    for (const Node* cell = row->first_node("table:table-cell"); cell;
         cell = cell->next_sibling("table:table-cell")) {
        // A repeated cell gives its content to each column it stands for.
        const Column first = column + 1;
        // With one column passed and a repeat count of 3, the cell covers columns 2 to 4 and can
        // supply both the attributes and the text of language column 3. That is why the tests
        // below are independent and not an else chain.
        const Column last = column + repeatCount(cell);
        column = last;
        const Node* paragraph = cell->first_node("text:p");
        // Skipped only after the column has moved on, since empty cells still take up their place.
        if (!paragraph)
            continue;
        if (first <= 1 && 1 <= last)
            result.id = firstChildText(paragraph);
        if (first <= 2 && 2 <= last)
            result.attributes = attributeCellText(paragraph);
        if (first <= languageColumn && languageColumn <= last) {
            result.text = cellText(cell);
            break;  // the rest of the row is not needed
        }
    }
    return result;
}

// Follows the fixed path down to the first row of the first table; a missing level gives null,
// which readOdsContent reports as false.
const Node* firstOdsRow(const rapidxml::xml_document<char>& document)
{
    const Node* root = document.first_node();
    if (!root || std::strcmp(root->name(), "office:document-content") != 0)
        return nullptr;
    const Node* body = root->first_node("office:body");
    const Node* spreadsheet = body ? body->first_node("office:spreadsheet") : nullptr;
    const Node* table = spreadsheet ? spreadsheet->first_node("table:table") : nullptr;
    return table ? table->first_node("table:table-row") : nullptr;
}

// ---- Excel 2003 XML ----------------------------------------------------------------------------

// A cell's column: its "ss:Index" when given, else one after the previous cell's.
Column excelColumn(const Node* cell, Column previous)
{
    // Rows may leave out empty cells, and the index then marks the jump: a cell with index 5 after
    // column 2 is column 5, and the next one without an index is 6.
    const char* index = attributeValue(cell, "ss:Index");
    return index ? Column(ParseInt(index)) : previous + 1;
}

Column findExcelLanguageColumn(const Node* header, const std::string& language)
{
    Column column = 0;
    Column languageColumn = 0;
    for (const Node* cell = header->first_node("Cell"); cell; cell = cell->next_sibling("Cell")) {
        column = excelColumn(cell, column);
        const Node* data = cell->first_node("Data");
        // The loop runs on after a match, so when several header cells name the language the last
        // one counts, unlike in findOdsLanguageColumn.
        if (data && firstChildText(data) == language)
            languageColumn = column;
    }
    return languageColumn;
}

TextTableRow readExcelRow(const Node* row, Column languageColumn)
{
    TextTableRow result;
    Column column = 0;
    for (const Node* cell = row->first_node("Cell"); cell; cell = cell->next_sibling("Cell")) {
        column = excelColumn(cell, column);
        const Node* data = cell->first_node("Data");
        if (!data)
            continue;
        if (column == 1)
            result.id = firstChildText(data);
        else if (column == 2)
            result.attributes = firstChildText(data);
        // Kept apart from the chain above, so a language column of 1 or 2 still fills the text.
        if (column == languageColumn)
            result.text = firstChildText(data);
    }
    return result;
}

const Node* firstExcelRow(const rapidxml::xml_document<char>& document)
{
    const Node* workbook = document.first_node("Workbook");
    if (!workbook)
        return nullptr;
    // rapidxml compares names as written and knows no namespaces, so the prefixed and the plain
    // spelling are looked up separately.
    const Node* sheet = workbook->first_node("ss:Worksheet");
    if (!sheet)
        sheet = workbook->first_node("Worksheet");
    const Node* table = sheet ? sheet->first_node("Table") : nullptr;
    return table ? table->first_node("Row") : nullptr;
}

// Parses in place; false for text that is not XML (a table file is outside input).
bool parse(rapidxml::xml_document<char>& document, char* xml)
{
    try {
        // Must come before the parse: rapidxml calls itself for each nested element, so very deep
        // nesting would use up the stack.
        Xml::throwIfTooDeepForRapidXml(xml);
        // Changes the buffer by writing terminators and expanding entities, so the same buffer
        // cannot be parsed a second time.
        document.parse<0>(xml);
        return true;
    } catch (const rapidxml::parse_error&) {
        return false;
    }
}

} // namespace

void storeTextRow(TextSink& sink, const TextTableRow& row, bool reload)
{
    // Rows without an id, such as blank lines of the sheet, are dropped without a message.
    if (row.id.empty())
        return;
    // Without reload the first text of an id stays and the later row is only logged. With reload
    // the later row wins, also when both come from the same table.
    if (sink.hasText(row.id)) {
        if (!reload) {
            logError("Text resource '" + row.id + "' already loaded");
            return;
        }
        sink.removeText(row.id);
    }
    sink.addText(row);
}

bool readOdsContent(char* xml, const std::string& language, bool reload, TextSink& sink)
{
    // The nodes live only as long as this document; each row is copied into strings before it
    // reaches the sink.
    rapidxml::xml_document<char> document;
    if (!xml || !parse(document, xml))
        return false;
    const Node* header = firstOdsRow(document);
    if (!header)
        return false;
    const Column languageColumn = findOdsLanguageColumn(header, language);
    if (languageColumn == 0) {
        reportUnknownLanguage(language);
        return false;
    }
    for (const Node* row = header->next_sibling("table:table-row"); row; row = row->next_sibling("table:table-row"))
        storeTextRow(sink, readOdsRow(row, languageColumn), reload);
    // True even when no row had an id. The false returns all come before the first row is stored.
    return true;
}

bool readExcelXml(char* xml, const std::string& language, bool reload, TextSink& sink)
{
    rapidxml::xml_document<char> document;
    if (!xml || !parse(document, xml))
        return false;
    const Node* header = firstExcelRow(document);
    if (!header)
        return false;
    const Column languageColumn = findExcelLanguageColumn(header, language);
    if (languageColumn == 0) {
        reportUnknownLanguage(language);
        return false;
    }
    // Starts after the header, so the language names never become a text.
    for (const Node* row = header->next_sibling("Row"); row; row = row->next_sibling("Row"))
        storeTextRow(sink, readExcelRow(row, languageColumn), reload);
    return true;
}

bool loadTextOds(const std::string& name, bool reload, TextSink& sink)
{
    // Drops the last four characters without looking at them: "texts.xml" becomes "texts" and then
    // "texts.ods". A shorter name is kept whole.
    const std::string base = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    const std::string spreadsheet = base + ".ods";

    if (fileExistsOnDisk(spreadsheet)) {
        std::vector<char> content;
        try {
            ZipArchive archive(spreadsheet);
            // The extra byte is the terminating zero rapidxml needs to find the end of the text;
            // it also keeps the buffer from being empty when the member is.
            archive.readFile("content.xml", content, 1);
        } catch (const std::exception&) {
            // A spreadsheet that exists but cannot be read ends this loader; the file called name
            // is not tried as OpenDocument content instead.
            return false;
        }
        return readOdsContent(content.data(), LocaleSettings::language, reload, sink);
    }

    std::unique_ptr<char[]> content = readWholeFile(name, nullptr, 1);
    if (!content)
        return false;
    return readOdsContent(content.get(), LocaleSettings::language, reload, sink);
}

bool loadTextXml(const std::string& name, bool reload, TextSink& sink)
{
    std::unique_ptr<char[]> content = readWholeFile(name, nullptr, 1);
    if (!content)
        return false;
    return readExcelXml(content.get(), LocaleSettings::language, reload, sink);
}

bool loadText(const std::string& name, bool reload, TextSink& sink)
{
    // The Excel loader reads the file afresh, as the first attempt may have altered its own
    // buffer. An Excel file without an .ods beside it fails the root element check in firstOdsRow
    // and so gets here with nothing stored.
    return loadTextOds(name, reload, sink) || loadTextXml(name, reload, sink);
}

} // namespace Core

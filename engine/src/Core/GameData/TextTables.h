#pragma once
// Text tables: spreadsheets with one row per text. Column 1 is the text id, column 2 the text's
// attribute string, and the column whose header cell names the current language holds the text.
// Two formats are read: OpenDocument spreadsheets (".ods", the table is the zip member
// "content.xml") and Excel 2003 XML workbooks.
//
// The readers only parse; the rows go to a TextSink, which is the owner of the texts (the resource
// manager's text map, which builds its text objects from the rows). TextStore is a plain sink.
#include <string>

namespace Core {

// One row of a table, in the current language.
struct TextTableRow
{
    std::string id;
    std::string attributes;
    std::string text;
};

// The owner of the loaded texts, as the readers see it.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual bool hasText(const std::string& id) const = 0;
    // Drops the entry of the id (a text still held elsewhere lives on).
    virtual void removeText(const std::string& id) = 0;
    // Enters a new text under the row's id; the id is not there.
    virtual void addText(const TextTableRow& row) = 0;
};

// How both routes store a row: rows without id are skipped; a known id is kept and logged
// ("Text resource '<id>' already loaded") unless reload is set, which replaces it.
void storeTextRow(TextSink& sink, const TextTableRow& row, bool reload);

// The routes on a file: true when a table was read (even one without data rows). A missing or
// unusable file gives false without a message; a header without the language logs
// "Unknown language <language>". The language is the locale's current language. The caller ticks
// the loading screen after a route that returned true.
//
// loadTextOds reads the ".ods" of the name's base (the name without its last four characters) when
// that file is on disk, else the named file itself as "content.xml" text.
bool loadTextOds(const std::string& name, bool reload, TextSink& sink);
bool loadTextXml(const std::string& name, bool reload, TextSink& sink);
// The script's "LoadText" (reload false) and "ReloadText" (reload true): the OpenDocument route,
// then the Excel route when that one read nothing.
bool loadText(const std::string& name, bool reload, TextSink& sink);

// The parsers behind the routes, on a zero-terminated text that they parse in place (it is
// changed). False when the text is not a table of that kind or has no header with the language.
bool readOdsContent(char* xml, const std::string& language, bool reload, TextSink& sink);
bool readExcelXml(char* xml, const std::string& language, bool reload, TextSink& sink);

} // namespace Core

#pragma once
// One statistics table of one player, for play testing: a header of column keys, the file it is
// written to (relative to the user folder) and its rows, oldest first, each a store of texts.
//
// The file is text with Windows line ends: the header line, one line per row with each column's
// field followed by ";", then "end" without a line end. An empty or absent value is written as a
// single space. The column "CountClick" is computed: the number of rows with the same "Click".
// A value's backslash, ";" and line breaks are escaped ("\\", "\;", "\n", "\r") so that reading the
// file back gives the same fields.
#include <string>
#include <vector>

#include "Shell/GameState/MyDataStore.h"

class StatRecord
{
public:
    std::string header;  // the column keys, each followed by ";", then "\n"
    std::string path;    // relative to the user folder, with "\" between folders
    std::vector<MyDataStore> rows;

    // The column keys of a header: the first starts at the first letter, digit or "_"; each runs to
    // the next ";"; they end at an empty key or one that is exactly "\n".
    static std::vector<std::string> Keys(const std::string& header);

    void NewRow() { rows.emplace_back(); }
    // key := value in the newest row (a first row is made when there is none).
    void SetValue(const std::string& key, const std::string& value);
    // The key's value in the newest row; "-1" without rows or without the key.
    std::string GetValue(const std::string& key) const;

    // The file's text as described above.
    std::string ToText() const;
    // Appends the rows of a file's text: its first line (the old header) is skipped, reading stops at
    // the end or at the first line without ";" (such as "end").
    void ParseRows(const std::string& text);

    // Reads the rows of the file under the user folder (nothing when it cannot be read).
    void LoadRows(const std::string& userFolder);
    // Writes the file under the user folder, making its folders first; false, logged, on failure.
    bool Save(const std::string& userFolder) const;

    bool operator==(const StatRecord&) const = default;
};

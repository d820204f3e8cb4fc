/*
 * Turns a table of rows into semicolon-separated text and back. ToText and ParseRows both take
 * their columns from Keys(header) and match fields to them by position, so the header has to be
 * set before rows are read or written. LoadRows feeds a file's text to ParseRows, while Save hands
 * the result of ToText to a BinaryWriter. The functions escaped and splitFields mirror each other:
 * an escape added to one needs its counterpart in the other. SetValue and GetValue work on the
 * newest row alone, so NewRow decides where later values land.
 */
#include "Shell/GameState/StatRecord.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "Core/Files/BinaryWriter.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"

namespace {

bool isKeyStart(char c)
{
    // std::isalnum is undefined for negative values, which bytes above 0x7F become where char is
    // signed; hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The backslash itself has to be escaped too, or a value holding a backslash followed by "n" would
// read back as a line break.
std::string escaped(const std::string& value)
{
    std::string text;
    for (char c : value) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case ';': text += "\\;"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    return text;
}

// The fields of a row line, split at every ";" that is not escaped; escapes are undone. The text
// after the last ";" is not a field.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ';') {
            fields.push_back(field);
            field.clear();
        } else if (c == '\\' && i + 1 < line.size()) {
            // Taking the next character here keeps an escaped ";" away from the test that ends a
            // field: "a\;b;c;" gives "a;b" and "c".
            const char next = line[++i];
            switch (next) {
            case 'n': field += '\n'; break;
            case 'r': field += '\r'; break;
            case '\\':
            case ';': field += next; break;
            default: field += c; field += next; // not one of ours: kept as it stands
            }
        } else {
            field += c;
        }
    }
    return fields;
}

// Plain concatenation, so userFolder has to end in "/" already; only the relative part has its
// backslashes turned.
std::string diskPath(const std::string& userFolder, const std::string& path)
{
    std::string relative = path;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    return userFolder + relative;
}

} // namespace

std::vector<std::string> StatRecord::Keys(const std::string& header)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < header.size() && !isKeyStart(header[start]))
        ++start;
    while (start < header.size()) {
        // From "Time;Click;\n" come "Time" and "Click"; the "\n" left after the last ";" then ends
        // the loop.
        const std::size_t end = header.find(';', start);
        const std::string key = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (key.empty() || key == "\n")
            break;
        keys.push_back(key);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return keys;
}

void StatRecord::SetValue(const std::string& key, const std::string& value)
{
    if (rows.empty())
        NewRow();
    rows.back().setString(key, value);
}

std::string StatRecord::GetValue(const std::string& key) const
{
    if (rows.empty() || !rows.back().hasKey(key))
        return "-1";
    return rows.back().getString(key, "-1");
}

std::string StatRecord::ToText() const
{
    const std::vector<std::string> keys = Keys(header);
    std::string text = header.substr(0, header.find('\n')) + "\r\n";
    for (const MyDataStore& row : rows) {
        for (const std::string& key : keys) {
            std::string field;
            if (key == "CountClick") {
                // Rows with the clicks "a", "b", "a" get 2, 1 and 2. Rows without a "Click" count
                // one another, since each yields the empty text.
                const std::string click = row.getString("Click", "");
                int count = 0;
                for (const MyDataStore& other : rows)
                    count += other.getString("Click", "") == click ? 1 : 0;
                field = std::to_string(count);
            } else {
                field = escaped(row.getString(key, ""));
            }
            text += (field.empty() ? " " : field) + ";";
        }
        text += "\r\n";
    }
    return text + "end";
}

void StatRecord::ParseRows(const std::string& text)
{
    const std::vector<std::string> keys = Keys(header);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the header the file was written with
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find(';') == std::string::npos)
            break;
        const std::vector<std::string> fields = splitFields(line);
        MyDataStore row;
        // The file may have been written with another header, so both bounds are needed: surplus
        // fields are dropped, and columns without a field stay absent.
        for (std::size_t i = 0; i < fields.size() && i < keys.size(); ++i)
            if (fields[i] != " ") // the placeholder of an empty value
                row.setString(keys[i], fields[i]);
        rows.push_back(row);
    }
}

void StatRecord::LoadRows(const std::string& userFolder)
{
    std::ifstream file(diskPath(userFolder, path), std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    ParseRows(text.str());
}

bool StatRecord::Save(const std::string& userFolder) const
{
    const std::string target = diskPath(userFolder, path);
    const std::size_t slash = target.find_last_of('/');
    if (slash != std::string::npos)
        Core::createDirectories(target.substr(0, slash));
    const std::string text = ToText();
    BinaryWriter writer;
    writer.getBuffer().assign(text.begin(), text.end());
    return writer.writeToFile(target);
}

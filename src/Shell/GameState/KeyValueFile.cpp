/*
 * Holds key/value pairs in a sorted map and moves them to and from a text file. Load empties the
 * map and passes the whole file to Parse, which adds to whatever the map holds. Save writes the
 * pairs in key order, so blank or skipped lines do not come back.
 */
#include "Shell/GameState/KeyValueFile.h"

#include <fstream>
#include <sstream>

#include "Core/Files/BinaryWriter.h"
#include "Core/Util/Log.h"

namespace {

std::string withoutBreaks(std::string text, bool inKey)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || (inKey && c == '='))
            c = ' ';
    return text;
}

} // namespace

void KeyValueFile::Load()
{
    // Cleared before the file is opened, so a missing file leaves no earlier values behind.
    values.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    Parse(text.str());
}

void KeyValueFile::Parse(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Binary reading keeps the "\r" of a "\r\n" ending; it would become part of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            logError("Settings", path + " line " + std::to_string(number) + " is not \"key=value\"; skipped");
            continue;
        }
        values[line.substr(0, equals)] = line.substr(equals + 1);
    }
}

bool KeyValueFile::Save() const
{
    BinaryWriter writer;
    std::string text;
    for (const auto& [key, value] : values)
        text += key + "=" + value + "\n";
    writer.getBuffer().assign(text.begin(), text.end());
    return writer.writeToFile(path);
}

std::string KeyValueFile::Get(const std::string& key, const std::string& defaultValue) const
{
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void KeyValueFile::Set(const std::string& key, const std::string& value)
{
    values[withoutBreaks(key, true)] = withoutBreaks(value, false);
}

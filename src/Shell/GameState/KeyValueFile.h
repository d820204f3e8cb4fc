#pragma once
// A small text file of "key=value" lines: our stand-in for the few registry and "system.ini" values
// the game keeps outside its saved game. Unknown lines are skipped with a log line; writing goes
// through a temporary file renamed over the old one.
#include <map>
#include <string>

class KeyValueFile
{
public:
    explicit KeyValueFile(std::string path) : path(std::move(path)) {}

    // Reads the file; a missing file is an empty one. Lines without "=" are logged and skipped; a key
    // given twice keeps its last value.
    void Load();
    // Parses text in the file's form (also what Load uses).
    void Parse(const std::string& text);
    // False, logged, when the file could not be written; the old file is then left as it was.
    bool Save() const;

    std::string Get(const std::string& key, const std::string& defaultValue) const;
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    // A line break in a key or value would split the line on the next read, and "=" in a key would
    // move the split: both are replaced by spaces.
    void Set(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& getValues() const { return values; }

private:
    std::string path;
    std::map<std::string, std::string> values;
};

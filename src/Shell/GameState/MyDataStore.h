#pragma once
// A small typed key/value store: every value is kept as text with a type name beside it, so a script
// may read a key back as another type. Players keep their variables and the scripts' scratch values in
// it; its XML form ("DataElem" children) is part of the saved game.
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

class MyDataStore
{
public:
    struct Entry
    {
        std::string type;                // "bool", "int", "float", "string" or "vector"; informative only
        std::string value;               // what the getters parse
        std::vector<std::string> items;  // the list of a "vector" entry
        bool operator==(const Entry&) const = default;
    };
    using Entries = std::map<std::string, Entry>;

    // Getters return the default only for an absent key; a present key is parsed from its text
    // ("%d" / "%f" rules: a text without a leading number gives 0).
    int getInt(const std::string& key, int defaultValue) const;
    bool getBool(const std::string& key, bool defaultValue) const;   // "true" or "1"
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    float getFloat(const std::string& key, float defaultValue) const;

    // Each setter replaces the whole entry (a list held under the key is dropped).
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setFloat(const std::string& key, float value);

    int getSizeArray(const std::string& key) const;
    void clearArray(const std::string& key);                          // absent key: nothing
    void addArrayElem(const std::string& key, const std::string& item);
    std::string getArrayElem(const std::string& key, int index) const; // "" when out of range

    bool hasKey(const std::string& key) const { return entries.count(key) != 0; }
    void clear() { entries.clear(); }
    const Entries& getEntries() const { return entries; }

    // One "DataElem" child (name, type, value; a "Vector" of "value" items for lists) per entry.
    void SaveXml(TiXmlElement* element) const;
    // Replaces the store by the element's "DataElem" children; a repeated name keeps its first entry.
    void LoadXml(const TiXmlElement* element);

    bool operator==(const MyDataStore&) const = default;

private:
    const Entry* find(const std::string& key) const;

    Entries entries;
};

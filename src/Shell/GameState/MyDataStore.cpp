/*
 * Stores each value as text in a map entry that also has a type name and a list of items. The
 * scalar getters go through find and parse the text without looking at the type, while the array
 * methods work on the list only. SaveXml and LoadXml carry all three parts of an entry, so a store
 * read back has the same types, values and lists.
 */
#include "Shell/GameState/MyDataStore.h"

#include <tinyxml.h>

#include "Core/GameData/DataElem.h"
#include "Core/Util/Parse.h"

namespace {

// Attribute gives null for a missing attribute, and a std::string must not be built from null.
std::string attributeText(const TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? text : "";
}

} // namespace

// The pointer leads into the map itself, so it is good only until that entry is erased or the
// store is cleared or reloaded.
const MyDataStore::Entry* MyDataStore::find(const std::string& key) const
{
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

int MyDataStore::getInt(const std::string& key, int defaultValue) const
{
    const Entry* entry = find(key);
    return entry ? StringToInt(entry->value) : defaultValue;
}

bool MyDataStore::getBool(const std::string& key, bool defaultValue) const
{
    const Entry* entry = find(key);
    return entry ? StringToBool(entry->value) : defaultValue;
}

std::string MyDataStore::getString(const std::string& key, const std::string& defaultValue) const
{
    const Entry* entry = find(key);
    return entry ? entry->value : defaultValue;
}

float MyDataStore::getFloat(const std::string& key, float defaultValue) const
{
    const Entry* entry = find(key);
    return entry ? StringToFloat(entry->value) : defaultValue;
}

void MyDataStore::setString(const std::string& key, const std::string& value)
{
    entries[key] = Entry{"string", value, {}};
}

void MyDataStore::setInt(const std::string& key, int value)
{
    entries[key] = Entry{"int", IntToString(value), {}};
}

// Written as "1" or "0", so that getInt can read the key as a number too.
void MyDataStore::setBool(const std::string& key, bool value)
{
    entries[key] = Entry{"bool", value ? "1" : "0", {}};
}

void MyDataStore::setFloat(const std::string& key, float value)
{
    entries[key] = Entry{"float", DataElem::formatFloat(value), {}};
}

int MyDataStore::getSizeArray(const std::string& key) const
{
    const Entry* entry = find(key);
    return entry ? static_cast<int>(entry->items.size()) : 0;
}

// Only the list goes: the entry stays with its type and value, so hasKey remains true and
// getString gives the stored text, not the default.
void MyDataStore::clearArray(const std::string& key)
{
    auto it = entries.find(key);
    if (it != entries.end())
        it->second.items.clear();
}

// An existing entry keeps its type and value and just gains the item; only a new key gets the type
// "vector".
void MyDataStore::addArrayElem(const std::string& key, const std::string& item)
{
    auto [it, created] = entries.try_emplace(key, Entry{"vector", "", {}});
    it->second.items.push_back(item);
}

std::string MyDataStore::getArrayElem(const std::string& key, int index) const
{
    const Entry* entry = find(key);
    // The test for a negative index must come before the cast below, which would turn -1 into a
    // huge index.
    if (!entry || index < 0 || index >= static_cast<int>(entry->items.size()))
        return "";
    return entry->items[static_cast<std::size_t>(index)];
}

void MyDataStore::SaveXml(TiXmlElement* element) const
{
    for (const auto& [key, entry] : entries) {
        auto* child = new TiXmlElement("DataElem");
        element->LinkEndChild(child);
        child->SetAttribute("name", key.c_str());
        child->SetAttribute("type", entry.type.c_str());
        child->SetAttribute("value", entry.value.c_str());
        // An entry without items gets no "Vector" child, and LoadXml reads that back as an empty
        // list.
        if (entry.items.empty())
            continue;
        auto* list = new TiXmlElement("Vector");
        child->LinkEndChild(list);
        for (const std::string& item : entry.items) {
            auto* value = new TiXmlElement("value");
            list->LinkEndChild(value);
            value->SetAttribute("val", item.c_str());
        }
    }
}

void MyDataStore::LoadXml(const TiXmlElement* element)
{
    entries.clear();
    if (!element)
        return;
    // Only direct children are visited, so a player's variables do not mix with the entries nested
    // in its "Lua_Info" element.
    for (const TiXmlElement* child = element->FirstChildElement("DataElem"); child;
         child = child->NextSiblingElement("DataElem")) {
        Entry entry{attributeText(child, "type"), attributeText(child, "value"), {}};
        if (const TiXmlElement* list = child->FirstChildElement("Vector"))
            for (const TiXmlElement* value = list->FirstChildElement("value"); value;
                 value = value->NextSiblingElement("value"))
                entry.items.push_back(attributeText(value, "val"));
        entries.try_emplace(attributeText(child, "name"), std::move(entry));
    }
}

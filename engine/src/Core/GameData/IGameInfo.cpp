/*
 * Stores named game variables by scope and tells one process-wide handler about string writes.
 * getString and setString take the scope prefix off the name, then use the matching map, or the
 * derived class's virtual functions for the local scope. The typed global accessors skip that step
 * and use the name as given. Live objects form a linked chain, newest first, whose head is what
 * instance() returns.
 */
#include "Core/GameData/IGameInfo.h"

#include <tinyxml.h>

#include "Core/Util/StringUtils.h"

namespace {

IGameInfo* currentGameInfo = nullptr;

// Built on first use, so the handler can be set even while other files' static objects are being
// initialised.
IGameInfo::TextsVariableHandler& textsVariableHandler()
{
    static IGameInfo::TextsVariableHandler handler;
    return handler;
}

enum class Scope { Global, Local, Temp, Const };

// Removes the first matching scope prefix (only one) and says which scope the name is in.
Scope splitScope(std::string& name)
{
    // Only one prefix goes, so "global:temp:x" is the global named "temp:x".
    if (stripPrefix(name, "global:"))
        return Scope::Global;
    if (stripPrefix(name, "local:"))
        return Scope::Local;
    if (stripPrefix(name, "temp:"))
        return Scope::Temp;
    if (stripPrefix(name, "const:"))
        return Scope::Const;
    return Scope::Temp;
}

// Looks up without inserting, unlike operator[], so reading an absent name leaves the map
// unchanged.
const DataElem* find(const DataElemMap& map, const std::string& name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// The default stands in for an absent name only. A variable set just as an int is present with an
// empty text, so the result is "" and not its digits.
std::string textOr(const DataElemMap& map, const std::string& name, const std::string& defaultValue)
{
    const DataElem* value = find(map, name);
    return value ? value->getString() : defaultValue;
}

} // namespace

IGameInfo::IGameInfo() : earlier(currentGameInfo)
{
    currentGameInfo = this;
}

// Walks the links themselves rather than the objects, so the head and the middle need no separate
// cases. With A, B and C made in that order the chain is C, B, A; destroying B makes C point to A,
// and C stays the instance.
IGameInfo::~IGameInfo()
{
    // Out of the chain of live objects, wherever it stands: the one made before it takes over.
    for (IGameInfo** link = &currentGameInfo; *link; link = &(*link)->earlier)
        if (*link == this) {
            *link = earlier;
            break;
        }
}

IGameInfo* IGameInfo::instance()
{
    return currentGameInfo;
}

void IGameInfo::setTextsVariableHandler(TextsVariableHandler handler)
{
    textsVariableHandler() = std::move(handler);
}

int IGameInfo::getGlobalInt(const std::string& name, int defaultValue) const
{
    // The stored type is not checked: a global set to the float 1.0 reads here as 1065353216, its
    // bit pattern.
    const DataElem* value = find(globals, name);
    return value ? value->getInt() : defaultValue;
}

void IGameInfo::setGlobalInt(const std::string& name, int value)
{
    // operator[] creates an absent global; an existing one of another type becomes an int.
    globals[name].setInt(value);
}

float IGameInfo::getGlobalFloat(const std::string& name, float defaultValue) const
{
    const DataElem* value = find(globals, name);
    return value ? value->getFloat() : defaultValue;
}

void IGameInfo::setGlobalFloat(const std::string& name, float value)
{
    globals[name].setFloat(value);
}

bool IGameInfo::getGlobalBool(const std::string& name, bool defaultValue) const
{
    const DataElem* value = find(globals, name);
    return value ? value->getBool() : defaultValue;
}

void IGameInfo::setGlobalBool(const std::string& name, bool value)
{
    globals[name].setBool(value);
}

std::string IGameInfo::getGlobalString(const std::string& name, const std::string& defaultValue) const
{
    return textOr(globals, name, defaultValue);
}

void IGameInfo::setGlobalString(const std::string& name, const std::string& value)
{
    globals[name].setString(value);
}

bool IGameInfo::hasGlobal(const std::string& name) const
{
    return globals.count(name) != 0;
}

std::string IGameInfo::getString(const std::string& scopedName, const std::string& defaultValue)
{
    std::string name = scopedName;
    switch (splitScope(name)) {
    case Scope::Global:
        return textOr(globals, name, defaultValue);
    case Scope::Local:
        return getLocalString(name, defaultValue);
    case Scope::Const:
        return textOr(constants, name, defaultValue);
    case Scope::Temp:
        break;
    }
    return textOr(temporaries, name, defaultValue);
}

void IGameInfo::setString(const std::string& scopedName, const std::string& value)
{
    // Works on a copy because splitScope shortens the name in place, while the handler below needs
    // the full one.
    std::string name = scopedName;
    switch (splitScope(name)) {
    case Scope::Global:
        globals[name].setString(value);
        break;
    case Scope::Local:
        setLocalString(name, value);
        break;
    case Scope::Temp:
        temporaries[name].setString(value);
        break;
    case Scope::Const:
        break;  // constants are the game's; a write is dropped, the texts are still told
    }
    // Called after the store, so a handler that reads a global or temporary back gets the new
    // value. Without the test, calling an empty handler would throw.
    if (textsVariableHandler())
        textsVariableHandler()(scopedName, value);
}

void IGameInfo::loadGlobals(const TiXmlElement* element)
{
    // Cleared before the null check, so a null element leaves no globals at all.
    globals.clear();
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("DataElem"); child;
         child = child->NextSiblingElement("DataElem")) {
        const char* name = child->Attribute("name");
        if (!name)
            continue;  // nothing to file it under
        // A repeated name reaches the same entry: a later plain value replaces the earlier one,
        // but arrays join, so two of 2 and 3 items end as one of 5.
        globals[name].readXml(child);
    }
}

void IGameInfo::saveGlobals(TiXmlElement* element) const
{
    for (const auto& [name, value] : globals) {
        auto* child = new TiXmlElement("DataElem");
        element->LinkEndChild(child);  // the element owns it from here
        child->SetAttribute("name", name.c_str());
        value.writeXml(child);
    }
}

/*
 * Keeps text rows in a map sorted by id. To walk them, start with getFirstTextId and pass each id
 * to getNextTextId until "" comes back.
 */
#include "Core/GameData/TextStore.h"

#include "Core/Util/Log.h"

namespace Core {

bool TextStore::hasText(const std::string& id) const
{
    return texts.count(id) != 0;
}

void TextStore::removeText(const std::string& id)
{
    texts.erase(id);
}

void TextStore::addText(const TextTableRow& row)
{
    texts[row.id] = row;
}

const TextTableRow& TextStore::getText(const std::string& id) const
{
    // Static, so the reference returned for a miss stays valid after the call.
    static const TextTableRow empty;
    auto it = texts.find(id);
    if (it != texts.end())
        return it->second;
    Log::instance().error("Not found text: " + id);
    return empty;
}

std::string TextStore::getFirstTextId() const
{
    return texts.empty() ? std::string() : texts.begin()->first;
}

std::string TextStore::getNextTextId(const std::string& id) const
{
    auto it = texts.find(id);
    // The end test must come before the increment.
    if (it == texts.end() || ++it == texts.end())
        return std::string();
    return it->first;
}

} // namespace Core

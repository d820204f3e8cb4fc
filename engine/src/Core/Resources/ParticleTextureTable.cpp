/*
 * Keeps textures on the device by counting holders: a group's request goes into an entry's holder
 * list, and the texture comes off when a release leaves that list empty. Adding a name fills both
 * the name map and the group index, and the group-wide upload and release walk that index. The
 * device work itself goes through the current resource factory.
 */
#include "Core/Resources/ParticleTextureTable.h"

#include "Core/Resources/ResourceFactory.h"

#include <algorithm>

namespace Core {

void ParticleTextureEntry::uploadFor(const std::string& group)
{
    if (holders.empty())
        upload();
    holders.push_back(group);
}

void ParticleTextureEntry::releaseFor(const std::string& group)
{
    auto holder = std::find(holders.begin(), holders.end(), group);
    if (holder != holders.end())
        holders.erase(holder);
    // Runs even when the group held nothing, so a texture put up by a plain upload() comes off at
    // the first release that finds no holder left.
    releaseIfUnheld();
}

void ParticleTextureEntry::releaseIfUnheld()
{
    if (!holders.empty() || !uploaded)
        return;
    uploaded = false;
    if (texture)
        currentResourceFactory().ReleaseTexture(texture);
}

void ParticleTextureEntry::upload()
{
    if (uploaded)
        return;
    uploaded = true;
    if (texture)
        currentResourceFactory().ReloadTexture(texture);
}

bool ParticleTextureTable::add(const std::string& name, Render::Texture* texture, const std::string& group)
{
    auto [at, isNew] = entries.try_emplace(name);
    ParticleTextureEntry& entry = at->second;
    if (isNew)
        entry.texture = texture;
    // The set admits a group once per name, so adding a name twice in one group still gives one
    // index element. The index can keep the entry's address because map nodes do not move when
    // others are inserted.
    if (entry.groups.insert(group).second)
        members.emplace(group, &entry);
    return isNew;
}

ParticleTextureEntry* ParticleTextureTable::find(const std::string& name)
{
    auto at = entries.find(name);
    return at == entries.end() ? nullptr : &at->second;
}

void ParticleTextureTable::uploadFor(const std::string& name, const std::string& group)
{
    if (ParticleTextureEntry* entry = find(name))
        entry->uploadFor(group);
}

void ParticleTextureTable::uploadGroup(const std::string& group)
{
    auto [from, to] = members.equal_range(group);
    for (auto at = from; at != to; ++at)
        at->second->uploadFor(group);
}

void ParticleTextureTable::releaseGroup(const std::string& group)
{
    auto [from, to] = members.equal_range(group);
    for (auto at = from; at != to; ++at)
        at->second->releaseFor(group);
}

std::vector<std::string> ParticleTextureTable::groupNames() const
{
    std::vector<std::string> names;
    // Equal keys lie side by side in a multimap, so comparing with the last name collected is
    // enough.
    for (const auto& member : members)
        if (names.empty() || names.back() != member.first)
            names.push_back(member.first);
    return names;
}

std::vector<const ParticleTextureEntry*> ParticleTextureTable::membersOf(const std::string& group) const
{
    std::vector<const ParticleTextureEntry*> found;
    auto [from, to] = members.equal_range(group);
    for (auto at = from; at != to; ++at)
        found.push_back(at->second);
    return found;
}

} // namespace Core

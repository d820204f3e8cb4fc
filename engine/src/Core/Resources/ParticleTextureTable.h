#pragma once
// The particle systems' textures: one texture per name, held on the device while at least one
// group that asked for it is uploaded. The table never frees its textures and takes no lock: the
// resource manager owns both.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

namespace Core {

struct ParticleTextureEntry
{
    Render::Texture* texture = nullptr;  // the texture given when the name was first added
    bool uploaded = false;
    // One element per group request that holds the texture on the device, in request order.
    std::vector<std::string> holders;
    std::set<std::string> groups;        // the groups the name was added in

    // The first holder uploads it; every call adds a holder.
    void uploadFor(const std::string& group);
    // Drops one holder of the group; the last holder gone takes it off the device.
    void releaseFor(const std::string& group);
    void releaseIfUnheld();
    // A plain upload, holding nothing.
    void upload();
};

class ParticleTextureTable
{
public:
    // A new name enters the texture; a known name only joins the group (its texture stays). True
    // when the name was new.
    bool add(const std::string& name, Render::Texture* texture, const std::string& group);
    // Null when unknown (the caller reports).
    ParticleTextureEntry* find(const std::string& name);

    void uploadFor(const std::string& name, const std::string& group);
    void uploadGroup(const std::string& group);
    void releaseGroup(const std::string& group);

    // Distinct group names of the members in byte order, and each group's members in their order.
    std::vector<std::string> groupNames() const;
    std::vector<const ParticleTextureEntry*> membersOf(const std::string& group) const;
    const std::map<std::string, ParticleTextureEntry>& allEntries() const { return entries; }

private:
    std::map<std::string, ParticleTextureEntry> entries;
    std::multimap<std::string, ParticleTextureEntry*> members;
};

} // namespace Core

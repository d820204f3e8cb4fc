#pragma once
// One kind of resource in the resource manager: entries by id, the members of every group and the
// group counters of the counted (layer) uploads. The table never frees its objects and takes no
// lock: the manager owns both.
#include "Core/Resources/ResourceFactory.h"

#include <map>
#include <string>

namespace Core {

template <class T>
struct ResourceEntry
{
    T* resource = nullptr;   // owned by the manager
    bool uploaded = false;
    std::string path;        // file path, or "None" for kinds without one
    std::string group;
};

template <class T>
class ResourceTable
{
public:
    using Entry = ResourceEntry<T>;
    // The factory slot that puts a resource of this kind on (or off) the device; null for kinds
    // that never go there.
    using DeviceHook = void (ResourceFactory::*)(T*);

    ResourceTable(DeviceHook uploadHook, DeviceHook releaseHook)
        : uploadHook(uploadHook), releaseHook(releaseHook)
    {
    }
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;

    // Enters the resource under the id unless the id is taken (the first declaration stays); the
    // id becomes a member of the group in both cases. True when the resource was entered.
    bool add(const std::string& id, T* resource, const std::string& path, const std::string& group)
    {
        auto [at, entered] = entries.try_emplace(id, Entry{resource, false, path, group});
        members.emplace(group, &at->second);
        return entered;
    }

    Entry* findEntry(const std::string& id)
    {
        auto at = entries.find(id);
        return at == entries.end() ? nullptr : &at->second;
    }
    // The resource of the id; null (and no report: the caller reports) when unknown.
    T* find(const std::string& id)
    {
        Entry* entry = findEntry(id);
        return entry ? entry->resource : nullptr;
    }
    bool contains(const std::string& id) const { return entries.count(id) != 0; }

    void upload(const std::string& id)
    {
        if (Entry* entry = findEntry(id))
            uploadEntry(*entry);
    }
    void release(const std::string& id)
    {
        if (Entry* entry = findEntry(id))
            releaseEntry(*entry);
    }
    void uploadGroup(const std::string& group)
    {
        auto [from, to] = members.equal_range(group);
        for (auto at = from; at != to; ++at)
            uploadEntry(*at->second);
    }
    void releaseGroup(const std::string& group)
    {
        auto [from, to] = members.equal_range(group);
        for (auto at = from; at != to; ++at)
            releaseEntry(*at->second);
    }

    void uploadEntry(Entry& entry)
    {
        if (entry.uploaded || !uploadHook)
            return;
        entry.uploaded = true;
        if (entry.resource)
            (currentResourceFactory().*uploadHook)(entry.resource);
    }
    void releaseEntry(Entry& entry)
    {
        if (!entry.uploaded || !releaseHook)
            return;
        entry.uploaded = false;
        if (entry.resource)
            (currentResourceFactory().*releaseHook)(entry.resource);
    }

    // A group never seen reads 0 and is entered by the access.
    int& counter(const std::string& group) { return counters[group]; }

    std::map<std::string, Entry>& allEntries() { return entries; }
    std::size_t size() const { return entries.size(); }
    std::size_t memberCount(const std::string& group) const { return members.count(group); }

private:
    std::map<std::string, Entry> entries;
    // Insertion order is kept within a group; one entry may be listed several times.
    std::multimap<std::string, Entry*> members;
    std::map<std::string, int> counters;
    DeviceHook uploadHook;
    DeviceHook releaseHook;
};

} // namespace Core

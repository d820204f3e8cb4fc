/*
 * Finds scene objects by name, with the map's ordered search, or by pointer, with a linear walk;
 * neither search inserts an entry or dereferences an object.
 */
#include "Estate/SceneObjectMap.h"

GardenObject* findSceneObject(const SceneObjectMap& objects, const std::string& name)
{
    const auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second;
}

SceneObjectMap::const_iterator findMapEntryByValue(const SceneObjectMap& objects, const GardenObject* object)
{
    for (auto entry = objects.begin(); entry != objects.end(); ++entry)
        if (entry->second == object)
            return entry;
    return objects.end();
}

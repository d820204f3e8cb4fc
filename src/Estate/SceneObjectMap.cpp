#include "Estate/SceneObjectMap.h"

GardenObject* findSceneObject(const SceneObjectMap& objects, const std::string& name)
{
    const auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second;
}

/*
 * Looks up a type's maker and returns a copy, which a later Register cannot change.
 */
#include "Estate/SceneObjectKinds.h"

SceneObjectMaker SceneObjectKinds::Find(const std::string& type) const
{
    if (type == "Swan" || type == "CageFront")
        return SceneObjectMaker();
    const auto found = makers.find(type);
    return found == makers.end() ? SceneObjectMaker() : found->second;
}

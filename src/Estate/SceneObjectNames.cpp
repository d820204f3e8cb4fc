/*
 * Splits a text into names and looks each one up in the scene's map; a name listed twice yields
 * its object twice.
 */
#include "Estate/SceneObjectNames.h"

#include "Core/Util/StringUtils.h"

std::vector<std::string> SplitObjectNames(const std::string& list)
{
    std::vector<std::string> pieces;
    // Runs of separators need no care here, since the erase removes every empty piece.
    SplitString(list, " /\t:,()", pieces);
    // The engine's splitting leaves an empty last piece after one trailing separator.
    std::erase(pieces, std::string());
    return pieces;
}

std::vector<GardenObject*> FindNamedObjects(const SceneObjectMap& objects, const std::string& list)
{
    std::vector<GardenObject*> found;
    for (const std::string& name : SplitObjectNames(list))
        if (GardenObject* object = findSceneObject(objects, name))
            found.push_back(object);
    return found;
}

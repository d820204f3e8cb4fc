#pragma once
// A scene's objects by name. The names are ordered byte by byte (as unsigned bytes, which is what
// std::string's comparison does), and that order is the order of every loop over a scene's objects.
// The scene owns the objects; children are not in the map (their parent owns them).
#include <map>
#include <string>

class GardenObject;

using SceneObjectMap = std::map<std::string, GardenObject*>;

// The object of that name, or null.
GardenObject* findSceneObject(const SceneObjectMap& objects, const std::string& name);

// The first entry, in name order, that holds this very object; the map's end when none does (the
// scene editors find a selected object's name this way).
SceneObjectMap::const_iterator findMapEntryByValue(const SceneObjectMap& objects, const GardenObject* object);

#pragma once
// The layer registry: every layer loaded from the layer files, by name, for the life of the
// program. Layers marked "alternative" are kept apart and no lookup returns them. Loading runs on
// whichever thread runs the loading scripts, lookups on the main thread: a small lock guards the
// two maps (it is never held while anything else runs).
#include <map>
#include <mutex>
#include <string>
#include <vector>

class Layer;

namespace Core {

class GUIManager
{
public:
    // The registry as one object, for scripts ("GUI"); every operation is static.
    static GUIManager& instance();

    // Runs the file's "include" scripts, then registers each "Layer". A name already registered
    // keeps its first layer; the later one is reported and dropped.
    static void LoadLayers(const std::string& fileName);
    // For development: the layers of the file replace those of the same names, silently.
    static void ReloadLayers(const std::string& fileName);
    // Null, with an error line, for an unknown name.
    static Layer* getLayer(const std::string& name);
    static bool hasLayer(const std::string& name);
    // Deletes every layer (at shut-down).
    static void clear();

private:
    struct Registry
    {
        std::map<std::string, Layer*> layers;
        std::map<std::string, Layer*> alternativeLayers;
        // Layers replaced by a reload: a screen may still show them, so they go only with clear.
        std::vector<Layer*> replaced;
        std::recursive_mutex lock;
    };
    static Registry& registry();
    static void loadFile(const std::string& path, bool reloading);
    static void enter(Layer* layer, bool reloading);
};

} // namespace Core

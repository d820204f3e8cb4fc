#pragma once
// The layer registry: every layer loaded from the layer files, by name, until the registry is
// cleared. Layers marked "alternative" are kept apart and no lookup returns them. Loading runs on
// whichever thread runs the loading scripts, lookups on the main thread: a small lock guards the
// two maps (it is never held while anything else runs).
//
// Clearing takes every layer out at once and the screen lets go of them (stack, transitions,
// snapshot, debug layer); whatever else holds a layer from the registry (the game's transitions)
// compares getClearCount with the count it saw when it took the layer, and lets go too.
#include <atomic>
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
    // Deletes every layer (at shut-down): takeAll, then the deletion.
    static void clear();
    // Every layer leaves the registry and the screen; the caller deletes them (when nothing that
    // runs can still be inside one of them). Takes the Lua lock: a loader thread's script that uses
    // a layer finishes first, and sees the new count afterwards.
    static std::vector<Layer*> takeAll();
    static void deleteLayers(const std::vector<Layer*>& layers);
    // How often the registry has been cleared: a holder of a layer that sees it change lets go.
    static unsigned getClearCount() { return clearCount.load(); }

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
    static std::atomic<unsigned> clearCount;
    static void loadFile(const std::string& path, bool reloading);
    static void enter(Layer* layer, bool reloading);
};

} // namespace Core

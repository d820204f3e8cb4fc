/*
 * Builds layers from XML files and keeps them by name until they are taken out again. Loading runs
 * a file's include scripts, then constructs each layer and hands it to enter, which stores it,
 * swaps it in or deletes it. The maps are shared between threads under the registry's lock, which
 * is let go before errors are reported or the screen is called. Clearing empties the registry
 * first and deletes afterwards.
 */
#include "Core/Screens/GUIManager.h"

#include "Core/App/Application.h"
#include "Core/Files/FileUtils.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Lua/LuaHost.h"
#include "Xml/TinyXml.h"

namespace Core {

GUIManager& GUIManager::instance()
{
    static GUIManager manager;
    return manager;
}

GUIManager::Registry& GUIManager::registry()
{
    static Registry theRegistry;
    return theRegistry;
}

void GUIManager::LoadLayers(const std::string& fileName)
{
    Log::instance().write("Loading " + fileName, "Black");
    std::string path = fileName;
    // A copy in the language folder wins only if it exists; otherwise the plain name is loaded.
    // With the folder "de/", "gui.xml" becomes "de/gui.xml".
    if (LocaleSettings::hasLanguageFolder() && !LocaleSettings::getLanguageFolder().empty()
        && fileExists(LocaleSettings::getLanguageFolder() + fileName))
        path = LocaleSettings::getLanguageFolder() + fileName;
    loadFile(path, false);
}

void GUIManager::ReloadLayers(const std::string& fileName) { loadFile(fileName, true); }

void GUIManager::loadFile(const std::string& path, bool reloading)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(path))
        return; // reported by the XML loader; no layer is added
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;

    // The includes define what the layers' handlers and widgets need: all of them run first.
    for (const TiXmlElement* include = root->FirstChildElement("include"); include;
         include = include->NextSiblingElement("include"))
    {
        const char* script = include->GetText();
        if (script && *script)
            Lua::DoFile(script);
    }

    for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
         element = element->NextSiblingElement("Layer"))
    {
        enter(new Layer(element), reloading);
        if (application)
            application->OnLoadingStep();
    }
}

// Takes ownership of the layer. The same name may stand once in each map, since ordinary and
// alternative layers are looked up separately.
void GUIManager::enter(Layer* layer, bool reloading)
{
    Registry& r = registry();
    const std::string& name = layer->getName();
    std::unique_lock<std::recursive_mutex> lock(r.lock);
    std::map<std::string, Layer*>& map = layer->isAlternative() ? r.alternativeLayers : r.layers;
    const auto found = map.find(name);
    if (found == map.end())
    {
        map.emplace(name, layer);
        return;
    }
    if (reloading)
    {
        // The old layer is parked, not deleted, because the screen may still point to it; takeAll
        // hands it out later with the rest.
        r.replaced.push_back(found->second);
        found->second = layer;
        return;
    }
    lock.unlock(); // the error box blocks: nothing waits on the registry meanwhile
    // The text is built before the delete because it reads the layer's name and kind.
    const std::string text = layer->isAlternative() ? "Альтернативный слой " + name + " уже загружен!"
                                                    : "Слой " + name + " уже загружен!";
    // Nothing refers to the rejected layer: it goes at once.
    delete layer;
    showErrorBox(text);
}

Layer* GUIManager::getLayer(const std::string& name)
{
    Registry& r = registry();
    {
        std::lock_guard<std::recursive_mutex> lock(r.lock);
        const auto found = r.layers.find(name);
        if (found != r.layers.end())
            return found->second;
    }
    logError("Слой " + name + " не найден!");
    return nullptr;
}

bool GUIManager::hasLayer(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard<std::recursive_mutex> lock(r.lock);
    return r.layers.count(name) != 0;
}

std::atomic<unsigned> GUIManager::clearCount {0};

void GUIManager::clear() { deleteLayers(takeAll()); }

std::vector<Layer*> GUIManager::takeAll()
{
    // The script lock is taken before the registry's and held to the end, so no script that holds
    // it can run between emptying the maps and the screen letting go.
    std::lock_guard<std::recursive_mutex> script(Lua::scriptLock);
    Registry& r = registry();
    std::vector<Layer*> taken;
    {
        std::lock_guard<std::recursive_mutex> lock(r.lock);
        for (auto& entry : r.layers)
            taken.push_back(entry.second);
        for (auto& entry : r.alternativeLayers)
            taken.push_back(entry.second);
        taken.insert(taken.end(), r.replaced.begin(), r.replaced.end());
        r.layers.clear();
        r.alternativeLayers.clear();
        r.replaced.clear();
        // Raised under the same lock that empties the maps, so a thread that finds them empty
        // under that lock also sees the new count.
        ++clearCount;
    }
    // The layers are still alive here: the screen drops its pointers before the caller gets the
    // list and may delete them.
    if (screen)
        screen->forgetLayers(taken);
    return taken;
}

void GUIManager::deleteLayers(const std::vector<Layer*>& layers)
{
    for (Layer* layer : layers)
        delete layer;
}

} // namespace Core

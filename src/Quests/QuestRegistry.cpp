/*
 * Keeps quest state that outlives any single quest: two maps in function-local statics, built on
 * first use, and one sound handle. Permanent items are loaded from XML and stay in their map,
 * while table entries carry an owner so that Manager::End can drop its own and then stop the
 * looping sound. The scene checks ask the script interface for the layer each time, so no copy
 * here can go stale.
 */
#include "Quests/QuestRegistry.h"

#include "Core/Util/Log.h"
#include "Estate/SceneSounds.h"
#include "Quests/QuestItem.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Xml/TinyXml.h"

namespace Quest {

namespace {

// Main thread only, as every scene.
int waterFlowHandle = -1;

} // namespace

std::map<std::string, std::unique_ptr<Item>>& permanentItems()
{
    static std::map<std::string, std::unique_ptr<Item>> items;
    return items;
}

void LoadGlobalItems(const std::string& file)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(file)) {
        logError("Quests", "\"" + file + "\" could not be read; no permanent items");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* global = root ? root->FirstChildElement("global") : nullptr;
    // A file without a root or "global" element gives no iterations and no log line.
    for (const TiXmlElement* element = global ? global->FirstChildElement("item") : nullptr; element;
         element = element->NextSiblingElement("item")) {
        if (!element->Attribute("permanent")) {
            logError("Quests", "a \"global\" item without \"permanent\" is skipped: " +
                                   std::string(element->Attribute("name") ? element->Attribute("name") : ""));
            continue;
        }
        auto item = std::make_unique<Item>(*element);
        const std::string key = item->name;
        // The last of a repeated name wins and the earlier Item is destroyed, whereas a quest
        // keeps the first.
        permanentItems()[key] = std::move(item);
    }
}

std::map<std::string, TableEntry>& itemTable()
{
    static std::map<std::string, TableEntry> table;
    return table;
}

void DropTableEntries(const Manager* quest)
{
    auto& table = itemTable();
    // erase returns the following iterator, as the erased one can't be advanced. Entries with a
    // null owner survive a quest's end.
    for (auto it = table.begin(); it != table.end();)
        it = it->second.owner == quest ? table.erase(it) : std::next(it);
}

const std::string& sceneName()
{
    return ScriptInterface::questItemLayer();
}

bool inShownScene(const std::string& scene)
{
    return scene == sceneName() || scene == "Shop";
}

int loopingSound()
{
    return waterFlowHandle;
}

void setLoopingSound(int handle)
{
    waterFlowHandle = handle;
}

void stopLoopingSound()
{
    // Handle 0 counts as a sound; only negatives mean none.
    if (waterFlowHandle >= 0)
        sceneSounds().StopSample(waterFlowHandle);
    waterFlowHandle = -1;
}

} // namespace Quest

// Reading and registering a quest item.
#include "Quests/QuestItem.h"

#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneTextures.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <algorithm>

namespace Quest {

namespace {

// A draw of the 15-bit generator in [0, 1).
float unitDraw()
{
    return static_cast<float>(math::rand()) / 32768.0f;
}

void logItem(const std::string& itemName, const std::string& text)
{
    logError("Quests", "item \"" + itemName + "\": " + text);
}

} // namespace

// The order of the reads matters. The name comes before readTexture(), which looks it up in the
// item table; place and texture come before their copies go to the ward, and the place before the
// front effects that are set relative to it. readKind() follows readShape() because a collection
// replaces the scene and visibility read there. Registration is last, since it depends on the
// name, the kind and whether the item is usable.
Item::Item(const TiXmlElement& element) : ward(Xml::getStringAttribute(&element, "name"), *this)
{
    if (const char* id = element.Attribute("tooltip"))
        tooltip = TextDirectory::findText(id);
    name = Xml::getStringAttribute(&element, "name");
    if (name.empty())
        logError("Quests", "an item without \"name\"");
    for (const TiXmlElement* look = element.FirstChildElement("Texture"); look; look = look->NextSiblingElement("Texture"))
        looks.push_back(getSceneTexture(Xml::getStringAttribute(look, "id")));
    permanent = element.Attribute("permanent") != nullptr;
    readPlace(element);
    readTexture(element);
    ward.x = x;
    ward.y = y;
    ward.texture = texture;
    if (element.Attribute("y_bound"))
        ward.yBound = Xml::getFloatAttribute(&element, "y_bound");
    readShape(element);
    readFrontEffects(element);
    readStageEffects(element);
    readKind(element, Xml::getStringAttribute(&element, "type"));
    // The attribute is a short form of the "need" elements and joins the same list after them.
    if (const char* need = element.Attribute("need"))
        needs.emplace_back(need);
    mergeWith = Xml::getStringAttribute(&element, "merge");
    mergeResult = Xml::getStringAttribute(&element, "result");
    registerItem();
}

Item::~Item() = default;

void Item::readPlace(const TiXmlElement& element)
{
    // "x" decides for both coordinates: without it neither is read, and x and y keep the values
    // they had.
    if (element.Attribute("x")) {
        x = Xml::getFloatAttribute(&element, "x");
        if (!element.Attribute("y"))
            logItem(name, "\"x\" without \"y\"; y is 0");
        y = Xml::getFloatAttribute(&element, "y");
    } else if (element.Attribute("y")) {
        logItem(name, "\"y\" without \"x\" is ignored");
    }
    angle = Xml::getFloatAttribute(&element, "angle");
    panelAngle = Xml::getFloatAttribute(&element, "panelAngle");
    panelMarginX = Xml::getFloatAttribute(&element, "panelMarginX");
    panelMarginY = Xml::getFloatAttribute(&element, "panelMarginY");
    panelResize = Xml::getFloatAttribute(&element, "panelResize", 1.0f);
}

void Item::readTexture(const TiXmlElement& element)
{
    // For a part of a collection the table entry was filled by readCollection() just before the
    // part was built. The collection's texture is the default, and a "texture" attribute of the
    // part replaces it.
    const auto entry = itemTable().find(name);
    const bool part = entry != itemTable().end() && entry->second.part;
    if (part)
        texture = entry->second.collectionTexture;
    if (const char* id = element.Attribute("texture"))
        texture = getSceneTexture(id);
    if (texture) {
        const IRect size = texture->getBitmapRect();
        width = static_cast<float>(size.width);
        // A part may go without a texture, as its collection may have none to pass on. Any other
        // item without one becomes unusable, and registerItem() then keeps it out of the quest.
        height = static_cast<float>(size.height);
    } else if (!part) {
        logItem(name, "no texture; the item is skipped");
        usable = false;
    }
    // "base_x" decides for both values, so "base_y" alone has no effect. The default is the middle
    // of the texture: (40, 30) for one of 80 by 60.
    if (element.Attribute("base_x")) {
        baseX = Xml::getFloatAttribute(&element, "base_x");
        baseY = Xml::getFloatAttribute(&element, "base_y");
    } else {
        baseX = width / 2.0f;
        baseY = height / 2.0f;
    }
}

void Item::readShape(const TiXmlElement& element)
{
    for (const TiXmlElement* need = element.FirstChildElement("need"); need; need = need->NextSiblingElement("need"))
        if (const char* needName = need->Attribute("name"))
            needs.emplace_back(needName);
    if (const TiXmlElement* spline = element.FirstChildElement("Spline"))
        readSpline(*spline);
    // Only the exact text "false" switches this off, as with "work" below; a missing attribute or
    // any other text means true.
    visible = Xml::getStringAttribute(&element, "visible") != "false";
    scene = Xml::getStringAttribute(&element, "scene", "Hall");
    working = Xml::getStringAttribute(&element, "work") != "false";
    frontEffectEndTime = Xml::getFloatAttribute(&element, "frontEffectEndTime", -1.0f);
}

void Item::readSpline(const TiXmlElement& spline)
{
    areaOffsetX = Xml::getFloatAttribute(&spline, "offsetX");
    areaOffsetY = Xml::getFloatAttribute(&spline, "offsetY");
    int nodes = 0;
    for (const TiXmlElement* node = spline.FirstChildElement("Node"); node; node = node->NextSiblingElement("Node")) {
        // Each node adds one key to all three curves, so position, alpha and scale keep the same
        // number of keys.
        areaPath.addKey(FPoint(static_cast<float>(Xml::getIntAttribute(node, "x")),
                               static_cast<float>(Xml::getIntAttribute(node, "y"))));
        areaAlpha.addKey(Xml::getFloatAttribute(node, "alpha"));
        areaScale.addKey(Xml::getFloatAttribute(node, "scale"));
        ++nodes;
    }
    if (nodes >= 2) {
        areaPath.CalculateGradient(false);
        areaAlpha.CalculateGradient(false);
        areaScale.CalculateGradient(false);
    }
}

void Item::readFrontEffects(const TiXmlElement& element)
{
    for (const TiXmlElement* front = element.FirstChildElement("FrontEffect"); front;
         front = front->NextSiblingElement("FrontEffect")) {
        if (ParticleEffect* effect = frontEffects.AddEffect(Xml::getStringAttribute(front, "name"))) {
            // The offsets count from the item's place at reading time.
            effect->SetPosition(FPoint(x + Xml::getFloatAttribute(front, "x"), y + Xml::getFloatAttribute(front, "y")));
            effect->Reset();
        }
        if (front->Attribute("sound_mode"))
            soundMode = Xml::getIntAttribute(front, "sound_mode");
        // The item has a single sound, so with several "FrontEffect" elements that name one, the
        // last wins.
        if (const char* sample = front->Attribute("sound")) {
            sound = sample;
            soundPause0 = Xml::getFloatAttribute(front, "sound_pause0", 1.0f);
            soundPause1 = Xml::getFloatAttribute(front, "sound_pause1", 1.0f);
            // The timer starts below zero by a random pause between the two limits: with pauses 2
            // and 5 and a draw of 0.5 it starts at -3.5.
            soundTimer = -(soundPause0 + unitDraw() * (soundPause1 - soundPause0));
            soundDone = false;
        }
    }
}

void Item::readStageEffects(const TiXmlElement& element)
{
    // One reader serves the three stages. The places add up, but there is one time per stage: the
    // last element sets it, to 1 if it has no "time", and a stage without elements keeps the time
    // it had.
    const auto read = [&](const char* tag, std::vector<EffectPlace>& places, float& time) {
        for (const TiXmlElement* e = element.FirstChildElement(tag); e; e = e->NextSiblingElement(tag)) {
            places.push_back({Xml::getFloatAttribute(e, "x"), Xml::getFloatAttribute(e, "y"),
                              Xml::getStringAttribute(e, "name")});
            time = Xml::getFloatAttribute(e, "time", 1.0f);
        }
    };
    read("DoneEffect", doneEffects, doneTime);
    read("EndEffect", endEffects, endTime);
    read("BeginEffect", beginEffects, beginTime);
}

void Item::readKind(const TiXmlElement& element, const std::string& type)
{
    if (type == "means") {
        kind = Means;
    } else if (type == "area") {
        kind = Area;
        for (const TiXmlElement* sub = element.FirstChildElement("subitem"); sub; sub = sub->NextSiblingElement("subitem")) {
            const std::string inside = Xml::getStringAttribute(sub, "name");
            insideNames.push_back(inside);
            // The entry is keyed by the inner item's name and waits for it: when that item is read
            // later, registerItem() finds its area here. An item read before its area therefore
            // finds no such entry from it.
            TableEntry& entry = itemTable()[inside];
            entry.insideArea = true;
            entry.areaName = name;
            entry.owner = permanent ? nullptr : runningQuest();
        }
    } else if (type == "collection" || type == "mosaic_collection") {
        kind = Collection;
        mosaic = type == "mosaic_collection";
        readCollection(element);
    } else {
        if (!type.empty() && type != "plain")
            logItem(name, "unknown \"type\" \"" + type + "\"; read as a plain item");
        kind = Plain;
    }
}

void Item::readCollection(const TiXmlElement& element)
{
    collectSound = Xml::getStringAttribute(&element, "sound_on_collect");
    // A collection belongs to the "Shop" scene and starts hidden and empty, whatever its "scene"
    // and "visible" attributes said.
    scene = "Shop";
    collected = 0;
    visible = false;
    number = Xml::getIntAttribute(&element, "number");
    for (const TiXmlElement* sub = element.FirstChildElement("subitem"); sub; sub = sub->NextSiblingElement("subitem")) {
        const std::string partName = Xml::getStringAttribute(sub, "name");
        partNames.push_back(partName);
        // The entry must be complete before the part is constructed below, because the part's own
        // readTexture() looks itself up here for the shared texture.
        TableEntry& entry = itemTable()[partName];
        entry.part = true;
        entry.collectionTexture = texture;
        entry.owner = permanent ? nullptr : runningQuest();
        auto part = std::make_unique<Item>(*sub);
        // Set after construction, since the constructor derives the kind from the element's
        // "type". The part has registered itself by then, so it is already in the quest's lists,
        // ahead of its collection.
        part->kind = Part;
        part->collectionName = name;
        parts.push_back(std::move(part));
    }
}

// The quest's lists take the address of this item, so it must stay where it is once registered.
// Permanent and unusable items never get that far and keep no link to a quest through this method.
void Item::registerItem()
{
    if (permanent || !usable)
        return;
    quest = runningQuest();
    if (!quest) {
        logItem(name, "read while no quest runs; it stays out of every scene");
        return;
    }
    // The first item of a name keeps the entry. A later one is still placed in its area or scene
    // by the code below, but find() by name leads to the first.
    if (!quest->items.emplace(name, this).second)
        logItem(name, "the quest already has an item of this name; the later one takes no lookups");
    const auto entry = itemTable().find(name);
    if (entry != itemTable().end() && entry->second.insideArea) {
        // An item inside an area is reached through the area's insideNames, which is why this
        // branch returns before the scene list. The area must be registered already, or the lookup
        // fails and the item goes into the scene.
        Item* area = quest->find(entry->second.areaName);
        if (area) {
            // The area's own "subitem" list already names it: listed once, drawn once.
            if (std::find(area->insideNames.begin(), area->insideNames.end(), name) == area->insideNames.end())
                area->insideNames.push_back(name);
            areaName = area->name;
            return;
        }
        // The area is not this quest's: the item waits in its scene like any other.
        logItem(name, "its area \"" + entry->second.areaName + "\" is not in the quest");
    }
    // A collection stays out of the scene list but can still be found by name.
    if (kind != Collection)
        quest->sceneItems.push_back(this);
}

void Item::SetPosition(const FPoint& position)
{
    // The ward holds its own copy of the place, so both change together; the front effects are not
    // moved here.
    x = position.x;
    y = position.y;
    ward.x = x;
    ward.y = y;
}

} // namespace Quest

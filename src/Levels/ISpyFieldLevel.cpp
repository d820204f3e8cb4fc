// The field's level file: textures, the scene-object factory, pairs, group names, multinames,
// parent links and the edit and test load.
#include "Core/Files/FileUtils.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Levels/ISpyCustomer.h"
#include "Levels/ISpyField.h"
#include "Levels/LevelFileNodes.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelScreenLink.h"
#include "Render/Texture.h"
#include "SceneObjects/ISpyBoxAnim.h"
#include "SceneObjects/ISpyButterfly.h"
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/SceneObjectFactory.h"
#include "SceneObjects/TempXmlDocument.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace {

// An order for one object that belongs to no group. The order only points at the object, which the
// field's list owns, so forgetObject has to take the pointer out before the object goes.
ISpyOrder singleOrder(ISpyItem& item)
{
    ISpyOrder order;
    order.objectIds.push_back(item.getObjectId());
    order.names.push_back(item.getName(-1));
    order.name = item.getName(-1);
    order.objects.push_back(&item);
    return order;
}

// Starts the order of a group with its first findable object; LoadLevel adds further members to
// it. The order goes by the group's name, and its names are the group's forms instead of those of
// the object.
ISpyOrder groupOrder(ISpyItem& first, const std::string& group, const std::vector<std::string>& forms, int index)
{
    ISpyOrder order;
    order.objectIds.push_back(first.getObjectId());
    order.names = forms;
    order.group = group;
    order.index = index;
    order.name = group;
    order.objects.push_back(&first);
    return order;
}

void report(const std::string& message)
{
    ReportAssertionFailure("ISpyField", message, __FILE__, __LINE__);
}

bool atlasMode()
{
    return gameInfo.getBool("load_atlas");
}

} // namespace

// --- Textures -----------------------------------------------------------------------------------

std::string ISpyField::safeDataPath(const std::string& path)
{
    // Gives the path with forward slashes, or an empty text as refusal, which the callers test
    // for.
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    // An empty path counts as absolute and is refused with the others. The second character
    // catches a drive, as in "C:/x".
    const bool absolute = p.empty() || p.front() == '/' || (p.size() > 1 && p[1] == ':');
    bool climbs = false;
    std::size_t start = 0;
    // Goes through the parts between slashes and compares whole parts, so "a/../b" is refused
    // while "a..b/c" passes. After the last part start is one past the size, which ends the loop.
    while (start <= p.size())
    {
        const std::size_t end = std::min(p.find('/', start), p.size());
        climbs = climbs || p.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    if (absolute || climbs)
    {
        logError("ISpyField", "Texture path refused (outside the data folder): " + path);
        return std::string();
    }
    return p;
}

Render::Texture* ISpyField::loadLevelTexture(const std::string& id, const std::string& path)
{
    // A new id gets a null entry here, and the reference lets the code below fill it in place.
    Render::Texture*& texture = levelTextures[id];
    // A known id keeps its Texture and only loads it anew, so objects that already hold the
    // pointer see the new picture.
    if (texture)
        texture->Release();
    else
    {
        texture = new Render::Texture();
        texture->id = id;
        // Off the device once the level's screen is left; the objects (and hit masks) stay until
        // the next level replaces them.
        Core::ScreenTextures::instance().add(texture);
    }
    texture->path = path;
    // The hit mask settings are made before loadAndUpload, so that they apply to this load.
    texture->hitMaskEnabled = true;
    texture->alphaLimit = kHitAlphaLimit;
    texture->loadAndUpload();
    return texture;
}

void ISpyField::LoadLevelTextures(rapidxml::xml_node<char>* levelRoot)
{
    if (!levelRoot)
        return;
    forEachLevelNode(levelRoot, "Resources", "texture2D", [this](rapidxml::xml_node<char>* texture) {
        const std::string id = attributeText(texture, "id");
        const std::string path = safeDataPath(attributeText(texture, "path"));
        // An entry without an id or with a refused path is passed over; the remaining textures are
        // still loaded.
        if (id.empty() || path.empty())
            return;
        loadLevelTexture(id, path);
        // "art/room/cup.png" leaves "art/room/". Without a slash rfind gives npos, which plus one
        // is 0, so the folder becomes empty. getTexture looks in this folder for ids the level
        // file does not list.
        lastTextureFolder = path.substr(0, path.rfind('/') + 1);
    });
}

Render::Texture* ISpyField::getTexture(const std::string& id)
{
    if (atlasMode())
    {
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        // The name with the group in front is tried first, so a level's own picture wins over a
        // shared one: for the group "room" and the id "cup", "room_cup" is asked before "cup". If
        // neither exists, the level's own textures are searched.
        for (const std::string& name : {atlasGroup + "_" + id, id})
            if (resources.hasTexture(name))
                return resources.getTexture(name, true);
    }
    const auto known = levelTextures.find(id);
    if (known != levelTextures.end())
        return known->second;
    // Reported even if the file is found below, since the level file did not list this texture.
    report("Textrue not found in resourceMap: id=" + id);
    // The id comes from the level file, so the path built from it goes through the same check as a
    // listed one.
    const std::string file = safeDataPath(lastTextureFolder + id + ".png");
    if (!file.empty() && Core::fileExists(file))
        return loadLevelTexture(id, file); // kept in the map: found again, released with the level
    report("Textrue not found in fs: id=" + id);
    return nullptr;
}

// Pointers to level textures that getTexture gave out are no longer valid after this, so no object
// may use one of them afterwards.
void ISpyField::ReleaseLevelTextures()
{
    if (atlasMode() && !atlasGroup.empty())
        Core::ResourceManagerImpl::instance().ReleaseResourceGroup(atlasGroup);
    for (auto& entry : levelTextures)
    {
        entry.second->Release();
        delete entry.second;
    }
    levelTextures.clear();
}

std::size_t ISpyField::getHitMaskBytes() const
{
    // Counts the level's own textures only; those that come from the atlas are not in this map.
    // LoadLevel writes the sum into the log.
    std::size_t bytes = 0;
    for (const auto& entry : levelTextures)
        bytes += entry.second->image.hitMask.bits.size();
    return bytes;
}

// --- Objects ------------------------------------------------------------------------------------

ISpyItem* ISpyField::CreateObject(rapidxml::xml_node<char>* picture, bool& findable)
{
    // Set first, so that every return without an object also says that there is nothing to find.
    findable = false;
    for (const char* required : {"textureId", "x", "y", "objectId"})
        if (!Xml::hasAttribute(picture, required))
        {
            report(std::string("A picture without ") + required + " is skipped (objectId=" + attributeText(picture, "objectId") + ")");
            return nullptr;
        }
    SceneObjectFactory::Made made = SceneObjectFactory::Create(picture, this);
    if (!made.item)
        return nullptr;
    findable = made.findable;
    // Ownership passes to the caller, who has to put the object into the field's list. The pickup
    // lists below only point at it, and forgetObject removes it from them.
    ISpyItem* item = made.item.release();
    switch (made.list)
    {
    case SceneObjectFactory::TermoHintList: termoHintPickups.push_back(item); break;
    case SceneObjectFactory::PhotoHintList: photoHintPickups.push_back(item); break;
    case SceneObjectFactory::ShowHintList: showHintPickups.push_back(item); break;
    case SceneObjectFactory::CoinList: coins.push_back(item); break;
    default: break;
    }
    return item;
}

void ISpyField::readPairs(rapidxml::xml_node<char>* root)
{
    // The ids are taken as they are. LoadLevel reads the pairs before any object exists, so they
    // cannot be checked against the objects here.
    forEachLevelNode(root, "pairs", "pair", [this](rapidxml::xml_node<char>* pair) {
        pairs.push_back({attributeText(pair, "objectId1"), attributeText(pair, "objectId2"), false});
    });
}

void ISpyField::readGroupNames(rapidxml::xml_node<char>* root)
{
    forEachLevelNode(root, "groups", "group", [this](rapidxml::xml_node<char>* group) {
        const std::string name = attributeText(group, "name");
        // Looking the name up makes an entry in both maps, so a group without numerals still
        // exists for LoadLevel. A name that appears twice in the file adds its forms to the same
        // lists.
        std::vector<std::string>& forms0 = groupValues[name];
        std::vector<std::string>& forms1 = groupValues2[name];
        for (auto* numeral = group->first_node("numeral"); numeral; numeral = numeral->next_sibling("numeral"))
        {
            // Both lists grow in step, so one index means the same numeral in each; SaveGroups
            // writes them back by that index.
            forms0.push_back(attributeText(numeral, "value"));
            forms1.push_back(attributeText(numeral, "value2"));
        }
    });
}

void ISpyField::applyMultinames(rapidxml::xml_node<char>* root)
{
    // The objects have to be in the list already, because each entry is matched to its object by
    // id. An entry that names no object is passed over.
    forEachLevelNode(root, "multinames", "multiname", [this](rapidxml::xml_node<char>* multiname) {
        ISpyItem* item = findItem(attributeText(multiname, "objectId"));
        if (!item)
            return;
        for (auto* name = multiname->first_node("name"); name; name = name->next_sibling("name"))
            item->getNames(namesLanguage).push_back(attributeText(name, "value"));
        // Stored once after all the names were added, so that a later save or rebuild from the
        // description has them.
        item->storeNames();
    });
}

namespace {

// Longer parent chains are cut: every frame each object walks its chain up (its place and turn
// follow its parent's), and real levels nest a few objects deep at most.
constexpr int kLongestParentChain = 32;
// Duplicate objectIds named one by one before the rest are only counted.
constexpr int kDuplicatesNamed = 10;

// The links above the item, counted up to one past the longest allowed chain (a loop counts as
// too long).
int linksAbove(const ISpyItem& item)
{
    int links = 0;
    for (const ISpyItem* up = item.getParent(); up && links <= kLongestParentChain; up = up->getParent())
        ++links;
    return links;
}

// True when the chain from the parent up comes back to the item (walked no further than the
// longest chain: a longer one is cut afterwards anyway).
bool chainComesBack(const ISpyItem& item, const ISpyItem* parent)
{
    int links = 0;
    for (const ISpyItem* up = parent; up && links <= kLongestParentChain; up = up->getParent(), ++links)
        if (up == &item)
            return true;
    return false;
}

void attachParent(ISpyItem& item, ISpyItem* parent)
{
    // Sets the link only if the parent exists and makes no loop. Both callers clear the old link
    // first, so after a refusal the object has no parent.
    const std::string& parentId = item.getParentId();
    if (!parent)
    {
        report("parentID names no object: " + parentId + " (objectId=" + item.getObjectId() + ")");
        return;
    }
    // A parent chain that comes back to this object would never end when drawn.
    if (chainComesBack(item, parent))
    {
        report("parentID makes a loop: " + item.getObjectId() + " -> " + parentId);
        return;
    }
    item.setParent(parent);
}

using ItemList = std::vector<std::unique_ptr<ISpyItem>>;

void logButterfliesWithoutBox(const ItemList& items, const std::unordered_map<std::string, ISpyItem*>& byId)
{
    // Only a box's "OpenBox" lets a shut-in butterfly out: without its box it is never seen.
    for (const auto& item : items)
        if (const auto* butterfly = dynamic_cast<const ISpyButterfly*>(item.get()))
        {
            const std::string& box = butterfly->getParentBox();
            const auto found = box.empty() ? byId.end() : byId.find(box);
            if (!box.empty() && (found == byId.end() || !dynamic_cast<const ISpyBoxAnim*>(found->second)))
                logError("ISpyField", "the butterfly " + item->getObjectId() + " waits in the box " + box
                                      + ", which is not a box of this level; it never shows");
        }
}

} // namespace

void ISpyField::linkParent(ISpyItem& item)
{
    // The old link goes before anything is tried, so a parentId that is now empty or wrong leaves
    // no link to an earlier parent.
    item.setParent(nullptr);
    if (!item.getParentId().empty())
        attachParent(item, findItem(item.getParentId()));
    if (linksAbove(item) > kLongestParentChain)
    {
        report("parentID makes a chain longer than " + std::to_string(kLongestParentChain)
               + " links: " + item.getObjectId() + " keeps its own place");
        item.setParent(nullptr);
    }
}

void ISpyField::linkParents()
{
    // One index for the whole level: looking every parent up in the list made loading quadratic.
    // The first object of an id is the one parents (and findItem) name.
    std::unordered_map<std::string, ISpyItem*> byId;
    int duplicates = 0;
    // emplace keeps the first object of an id and reports false for a later one, and only then is
    // the duplicate counted. With 12 duplicates, 10 are named and the line after the loop gives
    // the total.
    for (auto& item : items)
        if (!byId.emplace(item->getObjectId(), item.get()).second && ++duplicates <= kDuplicatesNamed)
            logError("ISpyField", "objectId " + item->getObjectId() + " is used by more than one object; the first one"
                                  " is the one parents, pairs and names refer to");
    if (duplicates > kDuplicatesNamed)
        logError("ISpyField", std::to_string(duplicates) + " objects repeat an objectId in all");
    for (auto& item : items)
    {
        item->setParent(nullptr);
        if (item->getParentId().empty())
            continue;
        const auto parent = byId.find(item->getParentId());
        attachParent(*item, parent == byId.end() ? nullptr : parent->second);
    }
    // Links are made one by one, so a chain may grow past the limit after its lower links were
    // checked: each object is measured again and a chain too long is cut at that object.
    int cut = 0;
    std::string firstCut;
    // A cut takes away only the object's own link upward, so the list's order decides how many are
    // cut. A chain of 40 objects listed child first loses 7 links; listed parent first it loses
    // one, since the cut at 33 links shortens all those below.
    for (auto& item : items)
        if (linksAbove(*item) > kLongestParentChain)
        {
            item->setParent(nullptr);
            if (cut++ == 0)
                firstCut = item->getObjectId();
        }
    if (cut > 0)
        report("parentID makes chains longer than " + std::to_string(kLongestParentChain) + " links: "
               + std::to_string(cut) + " objects (the first " + firstCut + ") keep their own place");
    logButterfliesWithoutBox(items, byId);
}

void ISpyField::forgetObject(const ISpyItem* item)
{
    // Takes out the plain pointers to an object that is about to go. It has to be called while the
    // object still exists and is in the list.
    for (std::vector<ISpyItem*>* list : {&termoHintPickups, &photoHintPickups, &showHintPickups, &coins})
        list->erase(std::remove(list->begin(), list->end(), item), list->end());
    for (ISpyOrder& order : preparedOrders)
        order.objects.erase(std::remove(order.objects.begin(), order.objects.end(), item), order.objects.end());
    // A group's order lives on while it has other objects left; an order that lost its last one is
    // removed.
    preparedOrders.erase(std::remove_if(preparedOrders.begin(), preparedOrders.end(),
                                        [](const ISpyOrder& order) { return order.objects.empty(); }),
                         preparedOrders.end());
    for (std::size_t seat = 0; seat < desk.getCustomerCount(); ++seat)
        desk.getCustomer(seat).forgetObject(item);
    // The children lose their link, so none is left pointing at a destroyed parent. RebuildObject
    // notes them down beforehand to link them again.
    for (auto& other : items)
        if (other->getParent() == item)
            other->setParent(nullptr);
    const auto glitter = glitters.find(item->getObjectId());
    if (glitter != glitters.end())
    {
        // The effect may have ended on its own, so its pointer is used only after effects confirms
        // that it is still alive.
        if (effects.IsAlive(glitter->second))
            glitter->second->Finish();
        glitters.erase(glitter);
    }
}

bool ISpyField::RebuildObject(std::size_t index)
{
    if (index >= items.size())
        return false;
    ISpyItem* old = items[index].get();
    TempXmlDocument document(*old->getDescription());
    bool findable = false;
    // The new object is made from the edited description before the old one is touched, so a
    // failure leaves the field unchanged.
    ISpyItem* made = document.root() ? CreateObject(document.root(), findable) : nullptr;
    if (!made)
    {
        report("The edited object could not be built again; it stays as it was: " + old->getObjectId());
        return false;
    }
    // Collected now because forgetObject clears the very links by which the children are found.
    std::vector<ISpyItem*> children;
    for (auto& item : items)
        if (item->getParent() == old)
            children.push_back(item.get());
    forgetObject(old);
    items[index].reset(made); // the old object goes; its children follow the new one
    // The children look their parent up by id again, with the new object already in place. If the
    // edit changed its objectId, they find nothing, which is reported, and they stay without a
    // parent.
    for (ISpyItem* child : children)
        linkParent(*child);
    linkParent(*made);
    return true;
}

// --- The edit and test load ---------------------------------------------------------------------

void ISpyField::LoadLevel(ISpyLevelInfo& info)
{
    logMessage("ISpy-level started: " + info.id);
    resetLevel(info); // an edited or tested level leaves the player's history alone
    // The nodes belong to this document, so it has to live until the last use of root below.
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = loadLevelFile(info.file, document);
    // The field was already reset, so after a failed read it stays without the new level's objects
    // and the desk is not started.
    if (!root)
        return;
    readPairs(root);
    // Read before the objects, because the loop below looks up the forms of each object's group.
    readGroupNames(root);

    std::vector<ISpyOrder> singles;
    std::vector<ISpyOrder> groupOrders;
    const auto& activeGroups = namesLanguage == 1 ? groupValues2 : groupValues;
    forEachLevelNode(root, "objects", "picture", [&](rapidxml::xml_node<char>* picture) {
        bool findable = false;
        ISpyItem* item = CreateObject(picture, findable);
        if (!item)
            return;
        // The list takes ownership at once, also of objects that cannot be ordered, so the returns
        // below lose nothing.
        items.emplace_back(item);
        if (!findable)
            return;
        const std::string group = attributeText(picture, "group");
        if (group.empty())
        {
            singles.push_back(singleOrder(*item));
            return;
        }
        // Further objects of a group join its existing order, so three objects of one group make
        // one order and not three.
        for (ISpyOrder& order : groupOrders)
            if (order.group == group)
            {
                order.objectIds.push_back(item->getObjectId());
                order.objects.push_back(item);
                return;
            }
        // A group that the "groups" section does not name gives no order; its objects are still
        // part of the scene.
        const auto forms = activeGroups.find(group);
        if (forms != activeGroups.end())
            groupOrders.push_back(groupOrder(*item, group, forms->second, static_cast<int>(groupOrders.size())));
    });
    applyMultinames(root);
    if (rapidxml::xml_node<char>* lightNode = root->first_node("light"))
        light = std::move(SceneObjectFactory::Create(lightNode, this).item);
    // Done only after the whole list is read, since a parent may come later in the file than its
    // child.
    linkParents();

    preparedOrders = std::move(singles);
    // Single objects come first, then the groups. With 5 singles and 2 groups the count is 7, and
    // the group with index 0 stands at position 5: its index counts among groups only.
    preparedOrders.insert(preparedOrders.end(), groupOrders.begin(), groupOrders.end());
    info.count = static_cast<int>(preparedOrders.size());
    logMessage("Level " + info.id + ": " + std::to_string(items.size()) + " objects, " + std::to_string(info.count)
               + " orders, " + std::to_string(levelTextures.size()) + " textures, hit masks "
               + std::to_string(getHitMaskBytes()) + " bytes");
    Message count("CalcCountCostumers", 0);
    count.getVariables().setInt("max_count", info.count);
    sendToLevelScreen(count);
    ordersGiven = 0;
    // Read before the desk is started, so that the customers begin with the values of this level.
    gameInfo.LoadISpyParameters(); // the customers' heart times and prices for this level
    desk.AcceptMessage(Message("StartDesk", 0));
    selected = 0;
}

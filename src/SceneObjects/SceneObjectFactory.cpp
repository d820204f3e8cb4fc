/*
 * Turns a level node into a scene object by its "type" text. A fixed table tells which types are
 * known, which list an object belongs to and which types make nothing, while a separate map, which
 * can be changed at run time, holds the creators. Create joins the two: it finds the row first,
 * then the creator under the row's type, and falls back to a plain object when there is none. It
 * also settles whether the object counts as findable.
 */
#include "SceneObjects/SceneObjectFactory.h"

#include "Core/Util/Log.h"
#include "SceneObjects/ISpyBoxAnim.h"
#include "SceneObjects/ISpyBoxAnim2.h"
#include "SceneObjects/ISpyBoxAnimChild.h"
#include "SceneObjects/ISpyButterfly.h"
#include "SceneObjects/ISpyClickEffect.h"
#include "SceneObjects/ISpyConstEffect.h"
#include "SceneObjects/ISpyItemCoin.h"
#include "SceneObjects/ISpyItemPhotoHint.h"
#include "SceneObjects/ISpyItemShowHint.h"
#include "SceneObjects/ISpyItemTermoHint.h"
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/ISpyShade.h"
#include "SceneObjects/ISpySound.h"
#include "SceneObjects/ISpySpray.h"
#include "SceneObjects/ISpyTimeEffect.h"
// Swinging, turning and mechanical objects.
#include "SceneObjects/ISpyCar.h"
#include "SceneObjects/ISpyCarChild.h"
#include "SceneObjects/ISpyCloud.h"
#include "SceneObjects/ISpyDef.h"
#include "SceneObjects/ISpyGlobus.h"
#include "SceneObjects/ISpyKompas.h"
#include "SceneObjects/ISpyLamp.h"
#include "SceneObjects/ISpyMovingPurchase.h"
#include "SceneObjects/ISpyMovingPurchase2.h"
#include "SceneObjects/ISpyMovingWithLight.h"
#include "SceneObjects/ISpyPhone.h"
#include "SceneObjects/ISpyPlopeller.h"
#include "SceneObjects/ISpyPump.h"
#include "SceneObjects/ISpyTree.h"
#include "SceneObjects/ISpyWashingMachine.h"
#include "SceneObjects/ISpyWind.h"
// Cloths, ribbons and the wall clock.
#include "SceneObjects/ISpyClock.h"
#include "SceneObjects/ISpyLenta.h"
#include "SceneObjects/ISpyPurchaseSetkaWithMoving.h"
// Light rays, dust in light and rolling objects.
#include "SceneObjects/DustInLight.h"
#include "SceneObjects/ISpyBubble.h"
#include "SceneObjects/ISpyLightRays.h"
#include "SceneObjects/ISpyRoll.h"
#include "SceneObjects/ISpyRollRotate.h"
#include "SceneObjects/ISpyRollRotateWater.h"
#include "Xml/Attributes.h"

#include <map>

namespace {

// The creator of a class made from its level node and field.
template <class T>
SceneObjectFactory::Creator creatorOf()
{
    // The lambda captures nothing and returns a new object on each call. Create takes ownership of
    // it at once, so a creator registered from elsewhere must also return an object that it does
    // not keep or delete.
    return [](rapidxml::xml_node<char>* node, ISpyField* field) -> ISpyItem* { return new T(node, field); };
}

// Builds a new map on each call. The live map starts as one such copy, and Unregister makes
// another to look up the creator a type had at the start.
std::map<std::string, SceneObjectFactory::Creator> builtInCreators()
{
    std::map<std::string, SceneObjectFactory::Creator> made;
    made["Shade"] = creatorOf<ISpyShade>();

    // Hint pickups and coins.
    made["TermoHint"] = creatorOf<ISpyItemTermoHint>();
    made["PhotoHint"] = creatorOf<ISpyItemPhotoHint>();
    made["ShowHint"] = creatorOf<ISpyItemShowHint>();
    made["Coin"] = creatorOf<ISpyItemCoin>();

    // Effect and sound objects.
    made["ConstEffect"] = creatorOf<ISpyConstEffect>();
    made["TimeEffect"] = creatorOf<ISpyTimeEffect>();
    made["Effect"] = creatorOf<ISpyClickEffect>();
    made["Spray"] = creatorOf<ISpySpray>();
    made["SoundMove"] = creatorOf<ISpySound>();

    // Opening boxes and the butterfly.
    made["BoxAnim"] = creatorOf<ISpyBoxAnim>();
    made["BoxAnim2"] = creatorOf<ISpyBoxAnim2>();
    made["BoxAnimChild"] = creatorOf<ISpyBoxAnimChild>();
    made["Butterfly"] = creatorOf<ISpyButterfly>();

    // Swinging objects, turning and swaying decorations, shaking, pumping and squashing objects.
    made["Moving"] = creatorOf<ISpyMovingPurchase>();
    made["Moving2"] = creatorOf<ISpyMovingPurchase2>();
    made["MovingWithLight"] = creatorOf<ISpyMovingWithLight>();
    made["Lamp"] = creatorOf<ISpyLamp>();
    made["Globus"] = creatorOf<ISpyGlobus>();
    made["Wind"] = creatorOf<ISpyWind>();
    made["Kompas"] = creatorOf<ISpyKompas>();
    made["Plopeller"] = creatorOf<ISpyPlopeller>();
    made["Cloud"] = creatorOf<ISpyCloud>();
    made["Tree"] = creatorOf<ISpyTree>();
    made["Car"] = creatorOf<ISpyCar>();
    made["CarChild"] = creatorOf<ISpyCarChild>();
    made["Phone"] = creatorOf<ISpyPhone>();
    made["WashingMachine"] = creatorOf<ISpyWashingMachine>();
    made["Pump"] = creatorOf<ISpyPump>();
    made["Deformation"] = creatorOf<ISpyDef>();

    // Cloths and ribbons rippling under the mouse, and the wall clock.
    made["DeformationSetka"] = creatorOf<ISpyPurchaseSetkaWithMoving>();
    made["Lenta"] = creatorOf<ISpyLenta>();
    made["Clock"] = creatorOf<ISpyClock>();

    // Light rays, dust in light and rolling objects.
    made["LightRays"] = creatorOf<ISpyLightRays>();
    made["DustInLight"] = creatorOf<DustInLight>();
    made["Roll"] = creatorOf<ISpyRoll>();
    made["RollRotate"] = creatorOf<ISpyRollRotate>();
    made["RollRotateWater"] = creatorOf<ISpyRollRotateWater>();
    made["Bubble"] = creatorOf<ISpyBubble>();

    return made;
}

std::map<std::string, SceneObjectFactory::Creator>& creators()
{
    // Filled on first use, so a Register call made during the start-up of another source file
    // already finds the built-in creators in place and is not overwritten by them later.
    static std::map<std::string, SceneObjectFactory::Creator> registered = builtInCreators();
    return registered;
}

} // namespace

// A new type needs a row here as well as a creator, because Create looks for the creator under the
// type of the row it found. A type that is only registered gets the last row and ends as a plain
// object.
const std::vector<SceneObjectFactory::Row>& SceneObjectFactory::table()
{
    // Built once and never changed, so the references that rowFor hands out stay valid. The row
    // with the null type has to stay last, since it stands for unknown types.
    static const std::vector<Row> rows = {
        {"Shade", "ISpyShade", NoList, false},
        {"Lenta", "ISpyLenta", NoList, false},
        {"Car", "ISpyCar", NoList, false},
        {"CarChild", "ISpyCarChild", NoList, false},
        {"Moving2", "ISpyMovingPurchase2", NoList, false},
        {"Tree", "ISpyTree", NoList, false},
        {"BoxAnim", "ISpyBoxAnim", NoList, false},
        {"BoxAnim2", "ISpyBoxAnim2", NoList, false},
        {"BoxAnimChild", "ISpyBoxAnimChild", NoList, false},
        {"Phone", "ISpyPhone", NoList, false},
        {"Pump", "ISpyPump", NoList, false},
        {"DustInLight", "DustInLight", NoList, false},
        {"Lamp", "ISpyLamp", NoList, false},
        {"Moving", "ISpyMovingPurchase", NoList, false},
        {"ConstEffect", "ISpyConstEffect", NoList, false},
        {"SoundMove", "ISpySound", NoList, false},
        {"MovingWithLight", "ISpyMovingWithLight", NoList, false},
        {"Deformation", "ISpyDef", NoList, false},
        {"DeformationSetka", "ISpyPurchaseSetkaWithMoving", NoList, false},
        {"LightRays", "ISpyLightRays", NoList, false},
        {"Roll", "ISpyRoll", NoList, false},
        {"RollRotateWater", "ISpyRollRotateWater", NoList, false},
        {"Clock", "ISpyClock", NoList, false},
        {"Bubble", "ISpyBubble", NoList, false},
        {"Wind", "ISpyWind", NoList, false},
        {"Globus", "ISpyGlobus", NoList, false},
        {"Kompas", "ISpyKompas", NoList, false},
        {"Effect", "ISpyClickEffect", NoList, false},
        {"WashingMachine", "ISpyWashingMachine", NoList, false},
        {"TimeEffect", "ISpyTimeEffect", NoList, false},
        {"Spray", "ISpySpray", NoList, false},
        {"Plopeller", "ISpyPlopeller", NoList, false},
        {"Cloud", "ISpyCloud", NoList, false},
        {"RollRotate", "ISpyRollRotate", NoList, false},
        {"Butterfly", "ISpyButterfly", NoList, false},
        {"TermoHint", "ISpyItemTermoHint", TermoHintList, false},
        {"PhotoHint", "ISpyItemPhotoHint", PhotoHintList, false},
        {"ShowHint", "ISpyItemShowHint", ShowHintList, false},
        {"Coin", "ISpyItemCoin", CoinList, false},
        {"GolfBall", nullptr, NoList, true},
        {nullptr, nullptr, NoList, false},
    };
    return rows;
}

const SceneObjectFactory::Row& SceneObjectFactory::rowFor(const std::string& type)
{
    const std::vector<Row>& rows = table();
    // The null test keeps the closing row out of the comparison, as a string must not be compared
    // with a null pointer. The first match wins, so a second row for the same type would have no
    // effect.
    for (const Row& row : rows)
        if (row.type && type == row.type)
            return row;
    // Reached for an unknown type and for an empty one, so callers get a row in every case and
    // recognise this one by its null type.
    return rows.back();
}

bool SceneObjectFactory::isFindable(const rapidxml::xml_node<char>* node)
{
    // Either one is enough: a node without a name text still counts when its "group" is not empty.
    // The null check guards the attribute lookup, so a null node is never asked for its group.
    return hasNameText(node) || (node && !Xml::getStringAttribute(node, "group").empty());
}

void SceneObjectFactory::Register(const std::string& type, Creator creator)
{
    // Replaces any creator the type already has. Registering "Car" therefore takes the place of
    // ISpyCar until Unregister is called for it.
    creators()[type] = std::move(creator);
}

void SceneObjectFactory::Unregister(const std::string& type)
{
    // A type of the game's own goes back to its class, not to the plain fallback.
    std::map<std::string, Creator> builtIn = builtInCreators();
    // Unregistering "Car" brings ISpyCar back, while a type that is not built in is erased, which
    // does nothing if it was never registered. The creator can be moved out because the map it
    // comes from is local and ends with this call.
    if (const auto own = builtIn.find(type); own != builtIn.end())
        creators()[type] = std::move(own->second);
    else
        creators().erase(type);
}

bool SceneObjectFactory::isRegistered(const std::string& type)
{
    // Looks only at the creators, not at the table: "GolfBall" has a row but gives false unless
    // someone registers it.
    return creators().count(type) != 0;
}

// A null node or one without "attributes" gives an empty type, which leads to the closing row and
// so to a plain object.
SceneObjectFactory::Made SceneObjectFactory::Create(rapidxml::xml_node<char>* node, ISpyField* field)
{
    Made made;
    rapidxml::xml_node<char>* attributes = node ? node->first_node("attributes") : nullptr;
    const std::string type = attributes ? Xml::getStringAttribute(attributes, "type") : std::string();
    // This is only the node's own claim. The list and the finished object can each withdraw it
    // further down, but nothing sets it again.
    made.findable = isFindable(node);
    const Row& row = rowFor(type);
    // Returns with item still empty, although findable may already be true, so a caller has to
    // test item before using the result.
    if (row.createsNothing)
        return made;
    made.list = row.list;
    // Objects with a list of their own are kept out of the findable ones even when the node has a
    // name: a named "Coin" leaves with CoinList and findable false.
    if (row.list != NoList)
        made.findable = false;
    // The closing row has no type to search for, so it goes straight to the end iterator and takes
    // the fallback below.
    const auto creator = row.type ? creators().find(row.type) : creators().end();
    // Without a creator the node decides the class: one that is findable becomes an ISpyPurchase,
    // any other a bare ISpyItem.
    if (creator != creators().end())
        made.item.reset(creator->second(node, field));
    else if (isFindable(node))
        made.item = std::make_unique<ISpyPurchase>(node, field);
    else
        made.item = std::make_unique<ISpyItem>(node, field);
    // The object has the last word, since its class may refuse to be ordered whatever the node
    // says. The item is tested first because a registered creator may return null.
    if (made.item && made.findable && !made.item->CanBeOrdered())
    {
        logMessage("Scene object '" + made.item->getObjectId() + "' of type " + type
                   + " cannot be ordered: it is not findable");
        // Only the mark is dropped. The object itself is still returned and can take its place in
        // the scene.
        made.findable = false;
    }
    return made;
}

#include "Hall/HallObjectTypes.h"

#include <map>

#include "Estate/GardenBench.h"
#include "Estate/GardenBridge.h"
#include "Estate/GardenFlamingo.h"
#include "Estate/GardenFront.h"
#include "Estate/GardenGazone.h"
#include "Estate/GardenLotos.h"
#include "Estate/GardenPond.h"
#include "Estate/GardenPergola.h"
#include "Estate/GardenPorch.h"
#include "Estate/GardenRoad.h"
#include "Estate/GardenSculpture.h"
#include "Estate/GardenStandartObject.h"
#include "Estate/GardenStaticTexture.h"
#include "Estate/GardenWall.h"
#include "Estate/LP_StaticTexture.h"
#include "Hall/HallGround.h"
#include "Hall/HallRain.h"
#include "Hall/HallWall.h"
#include "Hall/HallWall2.h"
#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
// Purchases that appear on stage, and the butler's fireplace, chair and drums.
#include "Hall/Armour.h"
#include "Hall/Dog_Miska.h"
#include "Hall/Drums.h"
#include "Hall/Furniture.h"
#include "Hall/GardenPhone.h"
#include "Hall/HallKamin.h"
#include "Hall/RockingChair.h"
// The bird cage and the indoor fountain.
#include "Hall/HallCage.h"
#include "Hall/HallCageFront.h"
#include "Hall/HallFountain.h"
// The hall's decorations: the TV, the lamps (the lanterns among them), the clock and the aquarium.
#include "Hall/HallAquarium.h"
#include "Hall/HallClock.h"
#include "Hall/HallLamp.h"
#include "Hall/TV.h"
// The end-of-game celebration: rockets, guests and balloons.
#include "Hall/HallBubble.h"
#include "Hall/HallEndParticle.h"
#include "Hall/HallEndPerson.h"
// The plants (the birds' perches), the swing and the lights.
#include "Estate/GardenGnome.h"
#include "Estate/GardenLantern.h"
#include "Estate/GardenLeaves.h"
#include "Estate/GardenOtherLantern.h"
#include "Estate/GardenSwing.h"
#include "Estate/GardenTree.h"

namespace {

struct Table
{
    std::map<std::string, HallObjectMaker> makers;
    HallCageFrontMaker cageFront;
};

template <class Kind>
HallObjectMaker makerOf()
{
    return [](const rapidxml::xml_node<char>& element, const std::string& name) -> GardenObject* {
        return new Kind(element, name);
    };
}

// The kinds of the hall today.
Table& table()
{
    static Table kinds = [] {
        Table made;
        made.makers["staticTexture"] = makerOf<GardenStaticTexture>();
        made.makers["littlePeople"] = [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new LittlePeople(element, name, false));
        };
        made.makers["Dog"] = [](const rapidxml::xml_node<char>& element, const std::string& name) {
            return static_cast<GardenObject*>(new Dog(element, name, false));
        };
        // The decorations that grow in, the lawn, front and walls, and the hall's rain, walls and floor.
        made.makers["HallRain"] = makerOf<HallRain>();
        made.makers["Wall"] = makerOf<GardenWall>();
        made.makers["Road"] = makerOf<GardenRoad>();
        made.makers["Gazone"] = makerOf<GardenGazone>();
        made.makers["lpStaticTexture"] = makerOf<LP_StaticTexture>();
        made.makers["Front"] = makerOf<GardenFront>();
        made.makers["Sculpture"] = makerOf<GardenSculpture>();
        made.makers["Bench"] = makerOf<GardenBench>();
        made.makers["Pergola"] = makerOf<GardenPergola>();
        made.makers["Flamingo"] = makerOf<GardenFlamingo>();
        made.makers["Porch"] = makerOf<GardenPorch>();
        made.makers["StandartObject"] = makerOf<GardenStandartObject>();
        made.makers["Bridge"] = makerOf<GardenBridge>();
        made.makers["HallWall"] = makerOf<HallWall>();
        made.makers["HallWall2"] = makerOf<HallWall2>();
        made.makers["HallGround"] = makerOf<HallGround>();
        // Purchases that appear on stage, and the butler's fireplace, chair and drums.
        made.makers["Furniture"] = makerOf<Furniture>();
        made.makers["Dog_Miska"] = makerOf<Dog_Miska>();
        made.makers["Phone"] = makerOf<GardenPhone>();
        made.makers["Armour"] = makerOf<Armour>();
        made.makers["HallKamin"] = makerOf<HallKamin>();
        made.makers["RockingChair"] = makerOf<RockingChair>();
        made.makers["Drums"] = makerOf<Drums>();
        // The bird cage with its front (a "Cage" of another kind gets none), and the indoor fountain.
        made.makers["Cage"] = makerOf<HallCage>();
        made.cageFront = [](const std::string& frontName, GardenObject& cage) -> GardenObject* {
            auto* hallCage = dynamic_cast<HallCage*>(&cage);
            return hallCage ? new HallCageFront(frontName, *hallCage) : nullptr;
        };
        made.makers["Fountain"] = makerOf<HallFountain>();
        // The hall's decorations.
        made.makers["TV"] = makerOf<TV>();
        made.makers["HallLamp"] = makerOf<HallLamp>();
        made.makers["HallClock"] = makerOf<HallClock>();
        made.makers["HallAquarium"] = makerOf<HallAquarium>();
        // The end-of-game celebration.
        made.makers["HallEndParticle"] = makerOf<HallEndParticle>();
        made.makers["HallEndPerson"] = makerOf<HallEndPerson>();
        made.makers["HallBubble"] = makerOf<HallBubble>();
        // The plants (the birds' perches), the swing and the lights.
        made.makers["Leaves"] = makerOf<GardenLeaves>();
        made.makers["Tree"] = makerOf<GardenTree>();
        made.makers["Swing"] = makerOf<GardenSwing>();
        made.makers["lantern"] = makerOf<GardenLantern>();
        made.makers["OtherLantern"] = makerOf<GardenOtherLantern>();
        made.makers["Gnome"] = makerOf<GardenGnome>();
        // The pond and its lotus.
        made.makers["Pond"] = makerOf<GardenPond>();
        made.makers["Lotos"] = makerOf<GardenLotos>();
        return made;
    }();
    return kinds;
}

} // namespace

void RegisterHallObjectType(const std::string& type, HallObjectMaker maker) { table().makers[type] = std::move(maker); }

void RegisterHallCageFront(HallCageFrontMaker maker) { table().cageFront = std::move(maker); }

HallObjectMaker findHallObjectMaker(const std::string& type)
{
    if (type == "Swan" || type == "CageFront")
        return HallObjectMaker();
    const auto found = table().makers.find(type);
    return found == table().makers.end() ? HallObjectMaker() : found->second;
}

HallCageFrontMaker hallCageFrontMaker() { return table().cageFront; }

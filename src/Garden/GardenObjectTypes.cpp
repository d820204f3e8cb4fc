/*
 * Builds the table that turns a kind name from the scene's XML into a new garden object. A private
 * function fills a SceneObjectKinds with a maker per kind string: most come from the
 * sceneObjectMakerOf template, the people and the dog have lambdas of their own, and the cage's
 * front goes through a separate hook. The public function hands out one shared table by mutable
 * reference, so a kind registered through it later is there for later callers too.
 */
#include "Garden/GardenObjectTypes.h"

#include "Characters/LittlePeople.h"
#include "Characters/Dog.h"
#include "Estate/GardenBench.h"
#include "Estate/GardenBridge.h"
#include "Estate/GardenCage.h"
#include "Estate/GardenCageFront.h"
#include "Estate/GardenFlamingo.h"
#include "Estate/GardenFountain.h"
#include "Estate/GardenFront.h"
// The plants, the swing and the lights.
#include "Estate/GardenGnome.h"
#include "Estate/GardenLantern.h"
#include "Estate/GardenLeaves.h"
#include "Estate/GardenOtherLantern.h"
#include "Estate/GardenSwing.h"
#include "Estate/GardenTree.h"
#include "Estate/GardenGazone.h"
#include "Estate/GardenLotos.h"
#include "Estate/GardenObject.h"
#include "Estate/GardenPergola.h"
#include "Estate/GardenPond.h"
#include "Estate/GardenPorch.h"
#include "Estate/GardenRoad.h"
#include "Estate/GardenSculpture.h"
#include "Estate/GardenStandartObject.h"
#include "Estate/GardenStaticTexture.h"
#include "Estate/GardenWall.h"
#include "Estate/LP_StaticTexture.h"

namespace {

// The kinds of the garden today. The garden has no "Phone" kind.
SceneObjectKinds makeGardenKinds()
{
    SceneObjectKinds made;
    made.Register("staticTexture", sceneObjectMakerOf<GardenStaticTexture>());
    made.Register("Cage", sceneObjectMakerOf<GardenCage>());
    // A lambda of its own, because the constructor is passed a third argument, true, besides the
    // element and the name. The cast makes the lambda return a GardenObject* rather than a
    // LittlePeople*.
    made.Register("littlePeople", [](const rapidxml::xml_node<char>& element, const std::string& name) {
        return static_cast<GardenObject*>(new LittlePeople(element, name, true));
    });
    made.Register("Dog", [](const rapidxml::xml_node<char>& element, const std::string& name) {
        return static_cast<GardenObject*>(new Dog(element, name, true));
    });
    made.Register("Wall", sceneObjectMakerOf<GardenWall>());
    made.Register("Road", sceneObjectMakerOf<GardenRoad>());
    made.Register("Gazone", sceneObjectMakerOf<GardenGazone>());
    made.Register("lpStaticTexture", sceneObjectMakerOf<LP_StaticTexture>());
    made.Register("Front", sceneObjectMakerOf<GardenFront>());
    made.Register("Sculpture", sceneObjectMakerOf<GardenSculpture>());
    made.Register("Bench", sceneObjectMakerOf<GardenBench>());
    made.Register("Pergola", sceneObjectMakerOf<GardenPergola>());
    made.Register("Flamingo", sceneObjectMakerOf<GardenFlamingo>());
    made.Register("Porch", sceneObjectMakerOf<GardenPorch>());
    made.Register("StandartObject", sceneObjectMakerOf<GardenStandartObject>());
    made.Register("Bridge", sceneObjectMakerOf<GardenBridge>());
    // The bird cage's bars sort on their own; a "Cage" of another kind gets none.
    made.RegisterCageFront([](const std::string& frontName, GardenObject& cage) -> GardenObject* {
        // The pointer form of dynamic_cast gives null for another type instead of throwing, and
        // that null is passed on as "no front". The declared return type lets both branches come
        // back as GardenObject*.
        auto* gardenCage = dynamic_cast<GardenCage*>(&cage);
        return gardenCage ? new GardenCageFront(frontName, *gardenCage) : nullptr;
    });
    // The plants, the swing and the lights.
    made.Register("Leaves", sceneObjectMakerOf<GardenLeaves>());
    made.Register("Tree", sceneObjectMakerOf<GardenTree>());
    made.Register("Swing", sceneObjectMakerOf<GardenSwing>());
    made.Register("lantern", sceneObjectMakerOf<GardenLantern>());
    made.Register("OtherLantern", sceneObjectMakerOf<GardenOtherLantern>());
    made.Register("Gnome", sceneObjectMakerOf<GardenGnome>());
    // The water: fountain, pond and lotus.
    made.Register("Fountain", sceneObjectMakerOf<GardenFountain>());
    made.Register("Pond", sceneObjectMakerOf<GardenPond>());
    made.Register("Lotos", sceneObjectMakerOf<GardenLotos>());
    return made;
}

} // namespace

SceneObjectKinds& gardenObjectKinds()
{
    // Filled on the first call and kept until the program ends, so the table does not depend on
    // the order in which other files' globals are set up.
    static SceneObjectKinds kinds = makeGardenKinds();
    return kinds;
}

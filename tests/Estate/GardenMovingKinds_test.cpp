// Both scenes make the moving kinds under their types (the hall's leaves are the birds' perches).
#include "Estate/GardenGnome.h"
#include "Estate/GardenLantern.h"
#include "Estate/GardenLeaves.h"
#include "Estate/GardenOtherLantern.h"
#include "Estate/GardenSwing.h"
#include "Estate/GardenTree.h"
#include "Estate/PlantTestSupport.h"
#include "Garden/GardenObjectTypes.h"
#include "Hall/HallObjectTypes.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Makes one object of each moving kind through the garden's table and through the hall's lookup,
// and checks its class with a cast. The same type string and element go to both, so a kind
// registered in one scene only, or under the wrong class, fails under its own type name.
class GardenMovingKindsTest : public planttest::PlantTest
{
};

TEST_F(GardenMovingKindsTest, TheGardenAndTheHallMakeEachKindByItsType)
{
    using IsKind = std::function<bool(GardenObject*)>;
    // The type strings are matched as written, so "lantern" stays in lower case. Leaves must pass
    // two casts, because birds reach them through PerchHost and not through their own class.
    const std::pair<const char*, IsKind> kinds[] = {
        {"Leaves", [](GardenObject* o) { return dynamic_cast<GardenLeaves*>(o) && dynamic_cast<PerchHost*>(o); }},
        {"Tree", [](GardenObject* o) { return dynamic_cast<GardenTree*>(o) != nullptr; }},
        {"Swing", [](GardenObject* o) { return dynamic_cast<GardenSwing*>(o) != nullptr; }},
        {"lantern", [](GardenObject* o) { return dynamic_cast<GardenLantern*>(o) != nullptr; }},
        {"OtherLantern", [](GardenObject* o) { return dynamic_cast<GardenOtherLantern*>(o) != nullptr; }},
        {"Gnome", [](GardenObject* o) { return dynamic_cast<GardenGnome*>(o) != nullptr; }},
    };
    scenetest::XmlText text("<Object texAuraID=\"a\"><AddParameters nStep=\"1\"><SplineKey Key=\"1\"/></AddParameters>"
                            "<effPos x=\"0\" y=\"0\"/></Object>");
    for (const auto& [type, isKind] : kinds) {
        SCOPED_TRACE(type);
        const SceneObjectMaker garden = gardenObjectKinds().Find(type);
        const HallObjectMaker hall = findHallObjectMaker(type);
        // Stops the test on an empty maker, since calling one would end the run before the type
        // could be reported.
        ASSERT_TRUE(garden);
        ASSERT_TRUE(hall);
        // The makers hand back a raw pointer that the caller owns, so it is wrapped at once and
        // freed at the end of the round.
        const std::unique_ptr<GardenObject> inGarden(garden(text.root(), "made"));
        const std::unique_ptr<GardenObject> inHall(hall(text.root(), "made"));
        EXPECT_TRUE(isKind(inGarden.get()));
        EXPECT_TRUE(isKind(inHall.get()));
    }
}

} // namespace

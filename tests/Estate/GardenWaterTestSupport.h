#pragma once
// What the tests of the garden's water share: the decoration fixture with the water's effects, a
// "GardenControls.xml" of the test's own, and the pictures drawn in one call of a drawing.
#include "DecorationTestSupport.h"

#include <set>
#include <string>

namespace watertest {

// "ClickOnWater", "FoodWater" and "PuddleRing" end by themselves as the game's do; the others run
// until they are let go.
constexpr const char* kWaterEffects =
    "<Effects version=\"2\">"
    "<Effect name=\"BuildFontanBottom\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"FountainIdle\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"ClickOnWater\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"FoodWater\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "<Effect name=\"PuddleRing\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
    "</Effects>";

class WaterTest : public decorationtest::DecorationTest
{
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        filetest::writeFile("water_fx.xml", kWaterEffects);
        ASSERT_TRUE(EffectsLibrary::Load("water_fx.xml", "Common"));
    }

    static void controls(const std::string& entries)
    {
        filetest::writeFile("GardenControls.xml", "<GardenControls>" + entries + "</GardenControls>");
    }

    // The pictures bound for the quads of one drawing.
    std::set<std::string> drawnPictures(GardenObject& object)
    {
        freshDrawing();
        object.Draw();
        std::set<std::string> pictures;
        for (const decorationtest::Quad& quad : decorationtest::drawnQuads(recorder))
            pictures.insert(quad.picture);
        return pictures;
    }
};

} // namespace watertest

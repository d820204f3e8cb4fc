// The garden's rain in steps of a quarter second: the bell of its intensity, the loudness of its
// sound and the drops it shows, delayed and finished rains, lightning and thunder, the overlay as it
// lands on the recording device, and the drops and puddles the garden makes and drives.
#include "Estate/DecorationTestSupport.h"
#include "Estate/GardenPuddle.h"
#include "Estate/GardenRainDrop.h"
#include "Estate/RainStrength.h"
#include "GardenTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using namespace gardentest;

// Sixty points in a row; two puddles with ring spots and one without.
std::string rainPointsFile(int count)
{
    std::string text = "<Root>";
    for (int i = 0; i < count; ++i)
        text += "<RainPoints x='" + std::to_string(10 * i) + "' y='" + std::to_string(100 + i) + "'/>";
    return text + "</Root>";
}

constexpr const char* kPuddlesFile = "<Root>"
                                     "<Puddle texture='puddle' x='100' y='50'><Ring x='5' y='5'/><Ring x='9' y='3'/></Puddle>"
                                     "<Puddle texture='puddle' x='300' y='60'><Ring x='4' y='4'/></Puddle>"
                                     "<Puddle texture='puddle' x='500' y='70'/>"
                                     "</Root>";

class GardenRainTest : public GardenTest
{
protected:
    void SetUp() override
    {
        GardenTest::SetUp();
        math::srand(11);
        textures.add("Rain", 256, 256);
        textures.add("RainDrop", 256, 64);
        textures.add("puddle", 40, 20, [](int, int) { return true; });
        filetest::writeFile("RainPoints.xml", rainPointsFile(60));
        filetest::writeFile("Puddles.xml", kPuddlesFile);
        // Splashes that never end: a landed drop waits on the ground.
        filetest::writeFile("rain_fx.xml", "<Effects version=\"2\">"
                                           "<Effect name=\"DropPart\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                           "<Effect name=\"DropWater\"><ParticleSystem numOfParticles=\"2\"/></Effect>"
                                           "</Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("rain_fx.xml", "Common"));
        writeGarden("");
        makeGarden();
    }

    // Steps of a quarter second.
    void run(float seconds, float dt = 0.25f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            garden->UpdateRain(dt);
    }

    bool called(const std::string& call) const
    {
        return std::find(sounds.calls.begin(), sounds.calls.end(), call) != sounds.calls.end();
    }

    int callsStartingWith(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(sounds.calls.begin(), sounds.calls.end(),
                                              [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    // A rain held at the top of its bell with this strength.
    void holdRain(float strength)
    {
        garden->StartRain(100.0f, 0.5f, strength);
        garden->rainSpeed = 0.0f;
        run(0.25f);
    }

    GardenPuddle& puddle(int index) { return dynamic_cast<GardenPuddle&>(*in("GardenPuddle" + std::to_string(index))); }
};

TEST_F(GardenRainTest, IntensitySetsLoudnessAndShownDrops)
{
    garden->StartRain(100.0f, 0.5f, 1.0f);
    EXPECT_TRUE(garden->IsRain());
    ASSERT_TRUE(called("Play(Rain,loop)"));
    run(0.25f);
    EXPECT_NEAR(garden->rainIntensity, 1.0f, 1e-4f);
    EXPECT_TRUE(garden->IsPowerRain());
    EXPECT_FLOAT_EQ(sounds.find(garden->rainSoundHandle)->volume, 1.0f);
    EXPECT_EQ(garden->ShownDropCount(), 50);

    // A new rain at strength 0.2: the volume trunc(6.67) %, drops 0 to 15 shown.
    garden->rainOn = false;
    holdRain(0.2f);
    EXPECT_NEAR(garden->rainIntensity, 0.2f, 1e-5f);
    EXPECT_FALSE(garden->IsPowerRain());
    EXPECT_FLOAT_EQ(sounds.find(garden->rainSoundHandle)->volume, 0.06f);
    garden->UpdateVisibility();
    EXPECT_TRUE(in("GardenDrop15")->IsDrawn());
    EXPECT_FALSE(in("GardenDrop16")->IsDrawn());
    EXPECT_TRUE(in("GardenPuddle2")->IsDrawn());
    // At 0.15 it is silent.
    garden->rainOn = false;
    holdRain(0.15f);
    EXPECT_FLOAT_EQ(sounds.find(garden->rainSoundHandle)->volume, 0.0f);
}

TEST_F(GardenRainTest, DelayedStartFinishAndAdjustment)
{
    // Three seconds of waiting, then the rain and its sound.
    garden->StartRain(60.0f, -3.0f, 1.0f);
    EXPECT_FALSE(garden->IsRain());
    run(2.75f);
    EXPECT_FALSE(garden->IsRain());
    EXPECT_EQ(callsStartingWith("Play("), 0);
    run(0.25f);
    EXPECT_TRUE(garden->IsRain());
    EXPECT_FLOAT_EQ(garden->rainProgress, 0.0f);
    ASSERT_TRUE(called("Play(Rain,loop)"));
    const int handle = garden->rainSoundHandle;

    // Adjusting a running rain keeps its progress and its sound.
    garden->rainProgress = 0.2f;
    garden->StartRain(30.0f, 0.7f, 0.5f);
    EXPECT_FLOAT_EQ(garden->rainProgress, 0.2f);
    EXPECT_FLOAT_EQ(garden->rainTargetStrength, 0.5f);
    EXPECT_FLOAT_EQ(garden->rainSpeed, 1.0f / 30.0f);
    EXPECT_EQ(garden->rainSoundHandle, handle);
    EXPECT_EQ(callsStartingWith("FadeSample("), 0);

    // Finished at 0.2: on at 0.8 for another 0.4 s.
    garden->FinishRain();
    EXPECT_FLOAT_EQ(garden->rainProgress, 0.8f);
    run(0.25f);
    EXPECT_TRUE(garden->IsRain());
    run(0.25f);
    EXPECT_FALSE(garden->IsRain());
    EXPECT_FLOAT_EQ(garden->rainIntensity, 0.0f);
    EXPECT_TRUE(called("FadeSample(" + std::to_string(handle) + ",0.5,0)"));

    // No duration: ignored and logged. From progress 0 the rain is heard at once.
    garden->StartRain(0.0f, 0.5f, 1.0f);
    EXPECT_FALSE(garden->IsRain());
    EXPECT_NE(log.text().find("no rain"), std::string::npos);
    garden->StartRain(200.0f, 0.0f, 0.5f);
    EXPECT_TRUE(garden->IsRain());
    EXPECT_EQ(callsStartingWith("Play(Rain"), 2);
    // Started anew from 1 on: over before it began, its sound faded.
    garden->StartRain(200.0f, 1.0f, 0.5f);
    EXPECT_FALSE(garden->IsRain());
    EXPECT_EQ(garden->rainSoundHandle, -1);
}

TEST_F(GardenRainTest, InitGardenContinuesTheHallsRainAndIsHeardFromItsStart)
{
    writePurchases("");
    makeHall();
    hall->StartRain(50.0f, 0.0f, 0.7f);
    garden->AcceptMessage(Message("InitGarden"));
    EXPECT_TRUE(garden->IsRain());
    EXPECT_FLOAT_EQ(garden->rainTargetStrength, 0.7f);
    EXPECT_FLOAT_EQ(garden->rainSpeed, 1.0f / 50.0f);
    // The hall's loop and the garden's own.
    EXPECT_EQ(callsStartingWith("Play(Rain"), 2);
    EXPECT_NE(garden->rainSoundHandle, -1);
}

TEST_F(GardenRainTest, LightningOnlyAboveSixTenthsWithThunderAfterIt)
{
    holdRain(0.6f);
    ASSERT_FLOAT_EQ(garden->rainIntensity, 0.6f);
    run(20.0f);
    EXPECT_FALSE(garden->flashOn);
    EXPECT_EQ(callsStartingWith("Play(Thunder"), 0);

    garden->rainOn = false;
    holdRain(0.7f);
    float flashedAt = -1.0f;
    for (float t = 0.0f; t < 8.0f && flashedAt < 0.0f; t += 0.05f) {
        garden->UpdateRain(0.05f);
        if (garden->flashOn)
            flashedAt = t;
    }
    ASSERT_GE(flashedAt, 1.5f);
    const float duration = garden->flashDuration;
    EXPECT_GE(duration, 0.7f);
    EXPECT_LT(duration, 1.2f);
    // Thunder 0.1 to 0.5 s later; the flash ends after its duration.
    for (float t = 0.0f; t < 0.55f; t += 0.05f)
        garden->UpdateRain(0.05f);
    EXPECT_EQ(callsStartingWith("Play(Thunder"), 1);
    for (float t = 0.55f; t < duration + 0.1f; t += 0.05f)
        garden->UpdateRain(0.05f);
    EXPECT_FALSE(garden->flashOn);
}

TEST_F(GardenRainTest, OverlayDarkensInThreeAlphasAndScrollsThreeWrappedLayers)
{
    EXPECT_EQ(garden->rainTexture->getAddressMode(), 0);
    garden->DrawRain(0.3f);
    EXPECT_TRUE(decorationtest::drawnQuads(recorder).empty());

    garden->rainClock = 100.0f;
    garden->flashOn = true;
    garden->flashDuration = 1.0f;
    garden->flashTime = 0.25f;
    garden->flashCurve.addKey(0.0f);
    garden->flashCurve.addKey(0.3f);
    garden->flashCurve.addKey(0.0f);
    garden->DrawRain(1.0f);
    const auto quads = decorationtest::drawnQuads(recorder);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].alpha[0], 16u);
    EXPECT_EQ(quads[0].alpha[2], 55u);
    EXPECT_EQ(quads[1].alpha[0], 55u);
    EXPECT_EQ(quads[1].alpha[2], 80u);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(quads[i].picture, "Rain");
        EXPECT_EQ(quads[i].alpha[0], 255u);
        // Far beyond the picture: the texture wraps.
        EXPECT_GT(quads[i].v2, 100.0f);
    }
    EXPECT_FLOAT_EQ(quads[2].v2, (800.0f * 100.0f + 600.0f) / 256.0f);
    // The flash, added over it all.
    EXPECT_GT(quads[5].alpha[0], 0u);
    EXPECT_EQ(recorder.GetBlendMode(), Render::BLEND_ALPHA);
}

TEST_F(GardenRainTest, GardenMakesAndDrivesDropsAndPuddles)
{
    ASSERT_NE(in("GardenDrop49"), nullptr);
    EXPECT_EQ(in("GardenDrop50"), nullptr);
    EXPECT_EQ(garden->puddleCount, 3);
    EXPECT_FLOAT_EQ(puddle(1).x, 300.0f);
    EXPECT_FLOAT_EQ(puddle(1).y + puddle(1).yBound, 900.0f);
    EXPECT_EQ(puddle(0).rings.size(), 2u);
    EXPECT_TRUE(puddle(2).rings.empty());

    // A strong rain: the drops fall and the puddles fill.
    garden->StartRain(40.0f, 0.4f, 1.0f);
    garden->Update(0.25f);
    const float waiting = puddle(0).fill;
    for (int i = 0; i < 40; ++i)
        garden->Update(0.25f);
    EXPECT_GT(puddle(0).fill, waiting + 0.3f);
    EXPECT_TRUE(dynamic_cast<GardenRainDrop&>(*in("GardenDrop0")).landed);
    garden->SaveGarden();
    EXPECT_FLOAT_EQ(gameInfo.getLocalFloat("GardenRain", -1.0f), garden->rainIntensity);
    // "ClearPuddle" empties every puddle.
    garden->AcceptMessage(Message("ClearPuddle"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(puddle(i).fill, 0.0f);
}

TEST_F(GardenRainTest, FewOrNoRainPointsAndAPuddleWithoutPicture)
{
    // Eight points: the drops fall among them.
    filetest::writeFile("RainPoints.xml", rainPointsFile(8));
    filetest::writeFile("Puddles.xml", "<Root><Puddle texture='nothing' x='1' y='2'/></Root>");
    garden->LoadRainPoints();
    garden->LoadPuddles();
    auto& drop = dynamic_cast<GardenRainDrop&>(*in("GardenDrop7"));
    EXPECT_EQ(drop.splashKind, 4);
    EXPECT_LT(drop.target.x, 80.0f);
    EXPECT_EQ(garden->puddleCount, 1);
    EXPECT_EQ(in("GardenPuddle1"), nullptr);
    EXPECT_NE(log.text().find("GardenPuddle0 has no picture"), std::string::npos);
    // None: no drops.
    filetest::writeFile("RainPoints.xml", "<Root/>");
    garden->LoadRainPoints();
    EXPECT_EQ(in("GardenDrop0"), nullptr);
    garden->StartRain(10.0f, 0.5f, 1.0f);
    garden->Update(0.25f);
    garden->Draw();
}

} // namespace

TEST_F(GardenRainTest, AScriptsStrengthBeyondRangeIsClampedAndNotANumberIgnored)
{
    // StartRain(20, 0.5, 1e30) from a script: the drops and the loudness stay within their ranges.
    garden->StartRain(20.0f, 0.5f, 1e30f);
    EXPECT_TRUE(garden->IsRain());
    EXPECT_FLOAT_EQ(garden->rainTargetStrength, kStrongestRain);
    run(0.25f);
    EXPECT_EQ(garden->ShownDropCount(), 50);
    EXPECT_FLOAT_EQ(sounds.find(garden->rainSoundHandle)->volume, 1.0f);
    EXPECT_NE(log.text().find("Garden: a rain of strength 1e+30 is out of range"), std::string::npos);
    garden->StartRain(20.0f, 0.5f, -4.0f);
    EXPECT_FLOAT_EQ(garden->rainTargetStrength, 0.0f);
    garden->rainOn = false;
    garden->StartRain(20.0f, 0.5f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(garden->IsRain());
    EXPECT_NE(log.text().find("Garden: a rain of strength nan is no rain"), std::string::npos);

    writePurchases("");
    makeHall();
    hall->StartRain(20.0f, 0.5f, 1e30f);
    EXPECT_FLOAT_EQ(hall->rainTargetStrength, kStrongestRain);
    EXPECT_NE(log.text().find("Hall: a rain of strength 1e+30 is out of range"), std::string::npos);
}

// The hall's rain and thunder: what "HallRain" hears, the sound's loudness, the darkening easing in
// and out, lightning with its thunder, and the overlay as it lands on the recording device.
#include "Estate/DecorationTestSupport.h"
#include "Hall/HallTestSupport.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace halltest;

class HallRainTest : public HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        math::srand(3);
        writePurchases(object("HallRain", "Listener", 0, 0));
        makeHall();
        // What the hall tells every object when it is made.
        heard().clear();
    }

    void run(float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            hall->UpdateRain(dt);
    }

    bool played(const std::string& call) const
    {
        return std::find(sounds.calls.begin(), sounds.calls.end(), call) != sounds.calls.end();
    }
};

TEST_F(HallRainTest, StartEasesTheDarkeningInAndTheSoundUp)
{
    hall->StartRain(60.0f, 0.0f, 1.0f);
    EXPECT_TRUE(hall->IsRain());
    EXPECT_EQ(heardBy("HallRain"), (std::vector<std::string> {"Start/"}));
    ASSERT_EQ(sounds.calls.front(), "Play(Rain,loop)");
    EXPECT_FLOAT_EQ(sounds.find(hall->rainSoundHandle)->volume, 0.0f);
    run(2.5f);
    EXPECT_NEAR(hall->rainStrength, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(hall->GetRainStrength(), 1.0f);
    // After 6 s the rain's first tenth is over and the sound at its full swell.
    run(3.5f);
    const float p = hall->rainProgress;
    EXPECT_NEAR(sounds.find(hall->rainSoundHandle)->volume,
                (std::sin(2.0f * p) + std::sin(0.34f * p + 1.23f)) * 0.25f + 0.75f, 1e-3f);
    EXPECT_NEAR(hall->rainStrength, 1.0f, 1e-6f);
}

TEST_F(HallRainTest, FastStartDelayedStartEndAndFinish)
{
    hall->StartRain(60.0f, 0.5f, 0.8f);
    EXPECT_FLOAT_EQ(hall->rainStrength, 0.4f);
    hall->StartRain(60.0f, 2.0f, 1.0f);
    EXPECT_FALSE(hall->IsRain());
    hall->StartRain(60.0f, -3.0f, 1.0f);
    EXPECT_FALSE(hall->IsRain());
    run(2.9f);
    EXPECT_FALSE(hall->IsRain());
    run(0.15f);
    EXPECT_TRUE(hall->IsRain());
    EXPECT_EQ(heardBy("HallRain"), (std::vector<std::string> {"FastStart/", "Finish/", "Start/"}));
    // The earlier sounds were faded out when the next rain began.
    EXPECT_TRUE(played("FadeSample(1,0.2,0)"));

    // Finish at 0.2: progress 0.8 at speed 0.5, over 0.4 s later.
    hall->rainProgress = 0.2f;
    hall->FinishRain();
    EXPECT_FLOAT_EQ(hall->rainProgress, 0.8f);
    EXPECT_FLOAT_EQ(hall->GetRainSpeed(), 0.5f);
    run(0.35f);
    EXPECT_TRUE(hall->IsRain());
    run(0.1f);
    EXPECT_FALSE(hall->IsRain());
    EXPECT_EQ(heardBy("HallRain").back(), "Finish/");
    // The darkening fades out at 1 per second.
    hall->rainStrength = 0.5f;
    run(0.6f);
    EXPECT_FLOAT_EQ(hall->rainStrength, 0.0f);

    // A rain without a duration is refused and changes nothing.
    hall->StartRain(0.0f, 0.0f, 1.0f);
    hall->StartRain(-5.0f, 0.0f, 1.0f);
    EXPECT_FALSE(hall->IsRain());
    EXPECT_FLOAT_EQ(hall->GetRainSpeed(), 0.5f);
}

TEST_F(HallRainTest, StrongRainFlashesForHalfASecondWithThunderOnTheRight)
{
    hall->StartRain(600.0f, 0.0f, 1.0f);
    hall->rainStrength = 1.0f;
    // The first window shows the constructor's flash without thunder; every later one starts with
    // a thunder and ends when the next delay is drawn.
    float thunderAt = -1.0f;
    float windowLength = 0.0f;
    int thunders = 0;
    for (float t = 0.0f; t < 40.0f && thunders < 2; t += 0.01f) {
        const float before = hall->thunderDelay;
        const std::size_t calls = sounds.calls.size();
        run(0.01f, 0.01f);
        for (std::size_t i = calls; i < sounds.calls.size(); ++i)
            if (sounds.calls[i].rfind("Play(Thunder", 0) == 0 && ++thunders == 1)
                thunderAt = t;
        if (thunders == 1 && windowLength == 0.0f && hall->thunderDelay > before + 1.0f)
            windowLength = t - thunderAt;
    }
    ASSERT_EQ(thunders, 2);
    EXPECT_NEAR(windowLength, 0.5f, 0.05f);
    const auto pan = std::find_if(sounds.calls.begin(), sounds.calls.end(),
                                  [](const std::string& call) { return call.rfind("SetSamplePan(", 0) == 0; });
    ASSERT_NE(pan, sounds.calls.end());
    EXPECT_NE(pan->find(",0.8)"), std::string::npos);
}

TEST_F(HallRainTest, OverlayDarkensTheRoomAndLightsTheWindows)
{
    hall->DrawRainOverlay();
    EXPECT_TRUE(recorder.calls().empty());
    hall->rainStrength = 0.0f;
    hall->thunderDelay = 0.5f;
    hall->DrawRainOverlay();
    EXPECT_TRUE(recorder.calls().empty());

    hall->rainStrength = 2.0f;   // drawn as 1
    hall->thunderDelay = 0.5f;
    hall->DrawRainOverlay();
    const auto quads = decorationtest::drawnQuads(recorder);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].alpha[0], 32u);
    EXPECT_EQ(quads[0].alpha[2], 110u);
    EXPECT_EQ(quads[1].alpha[3], 160u);
    EXPECT_FLOAT_EQ(quads[2].x0, 247.0f);
    EXPECT_FLOAT_EQ(quads[2].y0, 170.0f);
    EXPECT_EQ(quads[2].alpha[0], 0u);
    EXPECT_EQ(recorder.GetBlendMode(), Render::BLEND_ALPHA);
}

} // namespace

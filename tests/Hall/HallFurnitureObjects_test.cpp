// The fireplace, the rocking chair and the drums: the fire's messages and its crackle on the
// sound stand-in, the "IsOn" answer, and the chair's and drums' three states.
#include "Effects/ParticleEffect.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Hall/Drums.h"
#include "Hall/HallKamin.h"
#include "Hall/RockingChair.h"

#include <gtest/gtest.h>

namespace {

using scenetest::placedPictures;
using FurniturePictures = std::vector<std::string>;
using SoundCalls = std::vector<std::string>;

class HallFurnitureTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("chimney", 40, 50);
        textures.add("chair", 30, 20, [](int cx, int) { return cx >= 10; });
        textures.add("drums", 20, 20);
    }

    HallKamin& fireplace(const std::string& extra = "")
    {
        return make<HallKamin>("<Object texID=\"chimney\" x=\"10\" y=\"20\" effect=\"Idle\"" + extra +
                                   "><posEffect x=\"5\" y=\"6\"/></Object>",
                               "Chimney_first");
    }

    static Message fire(const char* what, float seconds)
    {
        Message message(what);
        message.getVariables().setFloat("time", seconds);
        return message;
    }

    static std::string isOn(HallKamin& kamin) { return kamin.QueryState(Message("IsOn")).getPublisher(); }

    FurniturePictures drawn(GardenObject& target)
    {
        freshDrawing();
        target.Draw();
        return placedPictures(recorder);
    }
};

TEST_F(HallFurnitureTest, AFireWithoutTimeBurnsUntilStoppedAndTheCrackleFollowsIt)
{
    HallKamin& kamin = fireplace();
    EXPECT_EQ(isOn(kamin), "No");
    kamin.Update(0.1f);
    EXPECT_TRUE(sounds.calls.empty());

    // Lit without a "time": no throw, it burns until it is put out.
    kamin.AcceptMessage(Message("StartKaminFire"));
    ASSERT_NE(kamin.idleEffectRunning, nullptr);
    EXPECT_FLOAT_EQ(kamin.idleEffectRunning->x, 15.0f);
    EXPECT_FLOAT_EQ(kamin.idleEffectRunning->y, 26.0f);
    for (int frame = 0; frame < 50; ++frame)
        kamin.Update(0.5f);
    EXPECT_EQ(isOn(kamin), "Yes");
    EXPECT_EQ(sounds.calls, (SoundCalls {"Play(fireplace,loop)", "FadeSample(1,0.7,1)"}));
    EXPECT_EQ(sounds.find(1)->volume, 0.0f);   // started silent, then faded in

    // Lit again: the same fire, only its time changes.
    ParticleEffect* burning = kamin.idleEffectRunning;
    kamin.AcceptMessage(fire("StartKaminFire", 2.0f));
    EXPECT_EQ(kamin.idleEffectRunning, burning);
    EXPECT_EQ(kamin.fireTime, 2.0f);

    // Stopped: "No" at once while its particles die down; the crackle fades out.
    kamin.AcceptMessage(Message("StopKaminFire"));
    EXPECT_EQ(isOn(kamin), "No");
    EXPECT_EQ(kamin.fireTime, 0.0f);
    EXPECT_EQ(kamin.effects.size(), 1u);
    EXPECT_TRUE(kamin.effects.IsAlive(burning));
    kamin.Update(0.1f);
    EXPECT_EQ(sounds.calls.back(), "FadeSample(1,0.2,0)");
    EXPECT_EQ(kamin.soundHandle, -1);

    // Killed: gone at once; a kill without a fire only clears the time.
    kamin.AcceptMessage(fire("StartKaminFire", 0.0f));
    ParticleEffect* second = kamin.idleEffectRunning;
    kamin.AcceptMessage(Message("KillKaminFire"));
    EXPECT_FALSE(kamin.effects.IsAlive(second));
    kamin.AcceptMessage(Message("KillKaminFire"));
    EXPECT_EQ(isOn(kamin), "No");
    EXPECT_EQ(kamin.QueryState(Message("Other")).getPublisher(), "");
}

TEST_F(HallFurnitureTest, ATimedFireGoesOutAndABoughtFireplaceShowsItsBuildInstead)
{
    HallKamin& kamin = fireplace(" buildEffect=\"Build\" buyPause=\"0.5\"");
    kamin.AcceptMessage(fire("StartKaminFireFast", 1.0f));
    EXPECT_FLOAT_EQ(kamin.idleEffectRunning->time, 2.0f);   // advanced to full burning
    kamin.Update(0.6f);
    EXPECT_EQ(isOn(kamin), "Yes");
    kamin.Update(0.6f);
    EXPECT_EQ(isOn(kamin), "No");

    // Bought while burning: the fire is ended, the build effect plays, the fireplace grows up.
    kamin.AcceptMessage(fire("StartKaminFire", 0.0f));
    ParticleEffect* burning = kamin.idleEffectRunning;
    kamin.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_FALSE(kamin.effects.IsAlive(burning));
    kamin.AcceptMessage(fire("StartKaminFire", 0.0f));
    kamin.Update(0.1f);
    EXPECT_EQ(isOn(kamin), "No");
    ASSERT_NE(kamin.buildEffectRunning, nullptr);
    EXPECT_TRUE(drawn(kamin).empty());   // the pause
    kamin.Update(0.5f);
    kamin.Update(0.5f);
    ASSERT_FALSE(drawn(kamin).empty());
    EXPECT_EQ(drawn(kamin).front(), "chimney (10 20) 255 0");
}

TEST_F(HallFurnitureTest, ChairAndDrumsHideWhileOccupied)
{
    RockingChair& chair = make<RockingChair>("<Object texID=\"chair\" x=\"300.7\" y=\"100\" activeObject=\"true\"/>", "Chair1");
    Drums& drums = make<Drums>("<Object texID=\"drums\" x=\"5\" y=\"6\"/>", "Drums_third");
    const struct
    {
        const char* chairMessage;
        const char* drumsMessage;
        bool shown;
    } steps[] = {{"GetChair", "GetDrums", true}, {"SitChair", "SitDrums", false}, {"StandChair", "StandDrums", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chairMessage);
        chair.AcceptMessage(Message(step.chairMessage));
        drums.AcceptMessage(Message(step.drumsMessage));
        EXPECT_EQ(drawn(chair).size(), step.shown ? 1u : 0u);
        EXPECT_EQ(drawn(drums).size(), step.shown ? 1u : 0u);
        // The editor's selection shows the chair whatever its state.
        freshDrawing();
        chair.DrawBlinking();
        EXPECT_EQ(placedPictures(recorder), (FurniturePictures {"chair (300.7 100) 255 0"}));
    }
    EXPECT_EQ(chair.GetRect(), IRect(300, 100, 100, 100));
    chair.MouseMove(IPoint(315, 110));
    EXPECT_TRUE(chair.IsActiveUnderMouse());
    chair.MouseMove(IPoint(305, 110));   // a clear pixel
    EXPECT_FALSE(chair.IsUnderMouse());

    // Bought, the chair shows once the pause is over, with no gradual appearance.
    chair.buyPause = 0.5f;
    chair.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_TRUE(drawn(chair).empty());
    chair.Update(0.5f);
    chair.Update(0.01f);
    EXPECT_FALSE(chair.appearing);
    EXPECT_EQ(drawn(chair).size(), 1u);

    // Saved at its home place wherever it stands; the place it stands stays.
    const std::string saved = scenetest::written(chair);
    EXPECT_NE(saved.find("x=\"256\" y=\"291\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("texID=\"chair\""), std::string::npos) << saved;
    EXPECT_FLOAT_EQ(chair.x, 300.7f);
}

} // namespace

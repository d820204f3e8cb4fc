// The hall's fountain (its rising basin and settling water, the four-probe click, the "_light"
// effect), its cage and front, the dog's stick in flight, and the hall's bone and stick messages.
#include "Estate/Bird.h"
#include "Estate/DecorationTestSupport.h"
#include "Estate/GardenKost.h"
#include "Hall/GardenPalka.h"
#include "Hall/HallCage.h"
#include "Hall/HallCageFront.h"
#include "Hall/HallFountain.h"
#include "Hall/HallTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using decorationtest::drawnQuads;
using decorationtest::Quad;
using scenetest::placedPictures;
using scenetest::written;

// Parts are placed relative to the object at (100, 50): the water's corner is at (110, 70) and the
// idle effect at (130, 90). The story named by "trigger" is what holds back the "_light" effect.
constexpr const char* kFountainXml =
    "<Object type=\"Fountain\" x=\"100\" y=\"50\" yBound=\"10\" texAuraID=\"aura\" activeObject=\"true\" effect=\"Idle\" "
    "buildEffect=\"Build\" trigger=\"FountainStory\"><posAura x=\"0\" y=\"0\"/><posEffect x=\"30\" y=\"40\"/>"
    "<posBEffect x=\"1\" y=\"2\"/><AddParameters texBack=\"basin\" texWater=\"water\"><posWater x=\"10\" y=\"20\"/>"
    "<posBack x=\"0\" y=\"0\"/></AddParameters></Object>";

// Serves the fountain's tests and the cage's as well, which share its "aura" picture and quadsOf.
// The basin and the aura are opaque all over and only the water has a clear part, so a refused
// click on a hovered fountain comes down to the water's shape.
class HallFountainTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        // "Idle_light" is the idle effect's name with "_light" added; loading it here lets the
        // fountain start that variant and a test recognise it by name.
        filetest::writeFile("fountain_fx.xml", "<Effects version=\"2\"><Effect name=\"Idle_light\">"
                                               "<ParticleSystem numOfParticles=\"2\"/></Effect></Effects>");
        ASSERT_TRUE(EffectsLibrary::Load("fountain_fx.xml", "Common"));
        textures.add("basin", 80, 60, [](int, int) { return true; });
        // Water opaque in x 0..39, y 0..19.
        textures.add("water", 60, 30, [](int px, int py) { return px < 40 && py < 20; });
        textures.add("aura", 80, 60, [](int, int) { return true; });
    }

    HallFountain& fountain(const std::string& xml = kFountainXml) { return make<HallFountain>(xml, "Fountain_first"); }

    // Picks the picture's quads, in drawing order, out of what the recorder holds. Tests call
    // freshDrawing before the Draw they want to measure, so that quads of an earlier frame are not
    // taken for this one's.
    std::vector<Quad> quadsOf(const std::string& picture)
    {
        std::vector<Quad> mine;
        for (const Quad& quad : drawnQuads(recorder))
            if (quad.picture == picture)
                mine.push_back(quad);
        return mine;
    }

    // The top of the picture's first quad: its fully shown part (a soft edge follows it); -1 when
    // nothing of it is drawn.
    float topOf(const std::string& picture)
    {
        const std::vector<Quad> quads = quadsOf(picture);
        // The larger of the two y values is taken, so the result does not depend on which corner
        // of the quad comes first.
        return quads.empty() ? -1.0f : std::max(quads[0].y0, quads[0].y1);
    }

    // Gives the running idle effect's name, or "" when there is none. IsAlive is asked before the
    // name is read, because the pointer may still be set after its effect has left the container.
    std::string idleName(HallFountain& shown)
    {
        return shown.idleEffectRunning && shown.effects.IsAlive(shown.idleEffectRunning) ? shown.idleEffectRunning->name
                                                                                          : "";
    }
};

TEST_F(HallFountainTest, TheBasinRisesOverThreeQuartersAndTheWaterSettlesOverTheLast)
{
    // The progress is set by hand and Update is not called, so each frame shows exactly the listed
    // moment. The basin is 60 high and shown by progress / 0.75: at 0.375 half of it, 50 + 30 =
    // 80; at 0.7 a share of 0.933, 50 + 56 = 106. At exactly 0.75 the basin is whole and the water
    // not yet drawn.
    HallFountain& rising = fountain();
    rising.appearing = true;
    const struct
    {
        float progress;
        float basinTop;   // the top of the basin's shown part, 50 + 60 when whole
        bool water;
    } frames[] = {{0.0f, -1.0f, false}, {0.375f, 80.0f, false}, {0.7f, 106.0f, false}, {0.75f, 110.0f, false},
                  {0.875f, 110.0f, true}, {1.0f, 110.0f, true}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.progress);
        rising.appearProgress = frame.progress;
        freshDrawing();
        rising.Draw();
        if (frame.basinTop < 0.0f) {
            // Both outcomes pass: no quad at all, for which topOf gives -1, and a quad of no
            // height lying on the basin's lower edge at 50.
            EXPECT_LE(topOf("basin"), 50.0f + 1e-3f) << "nothing of the basin at progress 0";
        } else {
            EXPECT_NEAR(topOf("basin"), frame.basinTop, 0.01f);
        }
        EXPECT_EQ(quadsOf("water").empty(), !frame.water);
    }
    // Halfway through the last quarter the water is half opaque and 1.5 units low.
    rising.appearProgress = 0.875f;
    freshDrawing();
    rising.Draw();
    // at(0) throws when no water was drawn, so the test fails there instead of reading past the
    // end of the list.
    const Quad water = quadsOf("water").at(0);
    EXPECT_NEAR(water.y0, 50.0f + 20.0f - 1.5f, 1e-3f);
    // Half of 255 is 127.5, so rounding either way is accepted.
    EXPECT_NEAR(water.alpha[0], 128u, 1u);
    rising.appearProgress = 1.0f;
    freshDrawing();
    rising.Draw();
    EXPECT_NEAR(quadsOf("water").at(0).y0, 70.0f, 1e-3f);
}

TEST_F(HallFountainTest, AClickSplashesOnlyWhenAllFourProbesAreOnTheWater)
{
    HallFountain& splashing = fountain();
    // The water's opaque part: scene x 110..149, y 70..89.
    splashing.MouseMove(IPoint(120, 75));
    // Hovering comes from the last MouseMove, here over the basin and the water; the probes go by
    // the point given to MouseDown. A splash needs both, which is why the same click at (125, 80)
    // is refused further down once the mouse has moved away.
    ASSERT_TRUE(splashing.IsUnderMouse());
    EXPECT_TRUE(splashing.MouseDown(IPoint(125, 80)));
    EXPECT_EQ(sounds.calls, (std::vector<std::string> {"Play(ClickOnWater)"}));
    EXPECT_FALSE(splashing.MouseDown(IPoint(146, 80))) << "3 units from the edge: a probe is off the water";
    // y = 60 is on the basin but below the water, which starts at y = 70.
    EXPECT_FALSE(splashing.MouseDown(IPoint(125, 60)));
    splashing.appearing = true;
    EXPECT_FALSE(splashing.MouseDown(IPoint(125, 80))) << "not while appearing";
    splashing.appearing = false;
    splashing.MouseMove(IPoint(400, 400));
    EXPECT_FALSE(splashing.MouseDown(IPoint(125, 80))) << "not when the mouse is elsewhere";
    // Still the one sound of the first click: a refused click plays nothing.
    EXPECT_EQ(sounds.calls.size(), 1u);

    std::string dry = kFountainXml;
    // 17 is the length of the text searched for, its leading space included, so the rest of the
    // element stays well formed.
    dry.replace(dry.find(" texWater=\"water\""), 17, "");
    HallFountain& withoutWater = fountain(dry);
    withoutWater.MouseMove(IPoint(120, 75));
    EXPECT_FALSE(withoutWater.MouseDown(IPoint(125, 80)));
    // A fountain read without "texWater" must not gain the attribute when it is written back.
    EXPECT_EQ(written(withoutWater).find("texWater"), std::string::npos);
    EXPECT_NE(written(splashing).find("<AddParameters texBack=\"basin\" texWater=\"water\"><posWater x=\"10\" y=\"20\" />"
                                      "<posBack x=\"0\" y=\"0\" /></AddParameters>"),
              std::string::npos);
}

TEST_F(HallFountainTest, TheIdleEffectTurnsToItsLightVariantAfterTrigger2OnceTheStoryIsShown)
{
    HallFountain& lit = fountain();
    // The idle effect is not there from the start; this update creates it, at 100 + 30 = 130.
    lit.Update(0.1f);
    EXPECT_EQ(idleName(lit), "Idle");
    EXPECT_FLOAT_EQ(lit.idleEffectRunning->x, 130.0f);
    lit.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(idleName(lit), "Idle") << "the story has not been shown";
    showHistory("FountainStory");
    lit.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(lit.triggerState, GardenObject::kTriggerSatisfied);
    EXPECT_EQ(idleName(lit), "Idle_light");

    // Bought again: no idle effect during the delay nor in the first half, the plain one after.
    lit.Reset(true, 0.5f);
    // The appearance is set up by hand with a delay of 0.2 s, whatever Reset chose. The updates
    // then cover 0.1 s inside the delay, 0.2 s that ends it, 0.4 s that stays in the first half,
    // and 0.2 s that passes the half but not three quarters.
    lit.appearing = true;
    lit.appearDelay = 0.2f;
    lit.Update(0.1f);
    EXPECT_EQ(idleName(lit), "");
    lit.Update(0.2f);
    lit.Update(0.4f);
    EXPECT_EQ(idleName(lit), "");
    lit.Update(0.2f);
    // The story has been shown, yet the plain effect is back: buying again drops the light variant
    // until another "trigger2".
    EXPECT_EQ(idleName(lit), "Idle");
    EXPECT_EQ(lit.time, 0.0f) << "the blinking waits until three quarters";
}

TEST_F(HallFountainTest, AFountainWithoutItsPicturesIsReportedAndInert)
{
    HallFountain& inert = fountain("<Object x=\"1\" y=\"2\" texAuraID=\"aura\"/>");
    EXPECT_EQ(log.count("has no \"AddParameters\" with \"texBack\""), 1u);
    inert.MouseMove(IPoint(5, 5));
    EXPECT_FALSE(inert.MouseDown(IPoint(5, 5)));
    freshDrawing();
    inert.Draw();
    // The aura is given in the element, but without the basin not even the blinking draws it.
    inert.DrawBlinking();
    EXPECT_TRUE(placedPictures(recorder).empty());
}

// --- The hall's cage -------------------------------------------------------------------------------

TEST_F(HallFountainTest, TheHallCageIsOnePictureAndItsFrontDrawsItsHighlight)
{
    // The front's picture carries the cage's name with "Front" added.
    textures.add("cagePic", 40, 50);
    textures.add("Cage_firstFront", 40, 50);
    HallCage& cage = make<HallCage>("<Object x=\"300.7\" y=\"200\" yBound=\"30\" texID=\"cagePic\" texAuraID=\"aura\">"
                                    "<posAura x=\"-2\" y=\"-3\"/></Object>",
                                    "Cage_first");
    // The front keeps a reference to its cage and takes place, aura, hover and progress from it,
    // so the cage has to outlive it. Its yBound is the cage's less 150: 30 - 150 = -120.
    HallCageFront front("Cage_firstFront", cage);
    EXPECT_EQ(front.yBound, -120.0f);
    // GetPosition cuts 300.7 down to 300. The cage's own picture is drawn at 300.7 but the front's
    // at the whole number, which the expected pictures below show.
    EXPECT_EQ(cage.GetPosition(), IPoint(300, 200));
    freshDrawing();
    cage.Draw();
    front.Draw();
    EXPECT_EQ(placedPictures(recorder),
              (std::vector<std::string> {"cagePic (300.7 200) 255 0", "Cage_firstFront (300 200) 255 0"}));
    freshDrawing();
    // The cage leaves its highlight to the front. The aura is placed from the cage's exact
    // position: 300.7 - 2 = 298.7 and 200 - 3 = 197. For the alpha, cos(2.1) is about -0.505,
    // which gives 0.248 × 255, about 63.
    cage.DrawHighlighted(0.3f);
    EXPECT_TRUE(placedPictures(recorder).empty());
    front.DrawHighlighted(0.3f);
    EXPECT_EQ(placedPictures(recorder), (std::vector<std::string> {"aura (298.7 197) 63 2"}))
        << "0.5 + 0.5·cos(7 · 0.3), additive";

    // Hover from the aura; the front answers with the cage.
    cage.MouseMove(IPoint(310, 210));
    // Only the cage was told of the mouse; the front has no hover state set here.
    EXPECT_TRUE(front.IsUnderMouse());
    EXPECT_TRUE(front.IsActiveUnderMouse());

    // Appearing: both revealed from the top with the cage's progress, nothing at progress 0.
    cage.Reset(true, 0.0f);
    freshDrawing();
    cage.Draw();
    front.Draw();
    const std::vector<Quad> atStart = quadsOf("cagePic");
    // A reveal at progress 0 may record no quad or one of no height; either shows nothing.
    EXPECT_TRUE(atStart.empty() || atStart[0].y0 == atStart[0].y1) << "nothing shown at progress 0";
    // Only the cage's progress is changed, and the front has to follow it.
    cage.appearProgress = 0.5f;
    freshDrawing();
    cage.Draw();
    front.Draw();
    EXPECT_FALSE(quadsOf("cagePic").empty());
    EXPECT_FALSE(quadsOf("Cage_firstFront").empty());
}

// --- The stick ---------------------------------------------------------------------------------------

class GardenPalkaTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("DogPalka", 30, 6);
    }

    // Seconds of 0.01 s steps until the phase changes.
    static float secondsInPhase(GardenPalka& stick)
    {
        // Moves the stick on as it measures, so it also serves to run a phase to its end. The
        // limit of 10 s keeps a phase that does not change, such as lying, from looping for ever.
        // The result is a whole number of steps, hence the tolerances of 0.03 s in the tests.
        const int phase = stick.phase;
        float seconds = 0.0f;
        while (stick.phase == phase && seconds < 10.0f) {
            stick.Update(0.01f);
            seconds += 0.01f;
        }
        return seconds;
    }
};

TEST_F(GardenPalkaTest, A500UnitThrowWaitsOneSecondFliesTwoAndRollsFourThirds)
{
    // The arguments are the thrower's place, the target and the depth for the flight. Of the 500
    // units the stick flies 400 and rolls the last 100, so it lands at 600 - 400 = 200. A throw to
    // the left has direction 1, one to the right -1.
    GardenPalka stick(IPoint(600, 100), IPoint(100, 100), 77);
    EXPECT_EQ(stick.GetName(), "Palka");
    EXPECT_EQ(stick.direction, 1);
    EXPECT_EQ(stick.landing, IPoint(200, 100));
    EXPECT_EQ(stick.y, 140.0f) << "the flight starts 40 units above the thrower";
    // The steps of 0.01 s add up to one second only within float rounding, so the flight may
    // already be one step old; the tolerance of 0.011 allows for it.
    for (int i = 0; i < 100; ++i)
        stick.Update(0.01f);
    EXPECT_NEAR(stick.progress, 0.0f, 0.011f) << "a second of waiting";
    freshDrawing();
    EXPECT_EQ(stick.yBound, 77.0f);
    EXPECT_NEAR(secondsInPhase(stick), 2.0f, 0.03f);
    EXPECT_EQ(stick.phase, GardenPalka::kRolling);
    // The depth given by the thrower, 77, holds for the flight only; from the landing on it is 5.
    EXPECT_EQ(stick.yBound, 5.0f);
    EXPECT_NEAR(secondsInPhase(stick), 4.0f / 3.0f, 0.03f);
    EXPECT_EQ(stick.phase, GardenPalka::kLying);
    // Three more seconds of lying must change nothing: progress stays at 1 and the stick exactly
    // on its target.
    for (int i = 0; i < 300; ++i)
        stick.Update(0.01f);
    EXPECT_EQ(stick.progress, 1.0f);
    EXPECT_EQ(stick.yBound, 5.0f);
    EXPECT_EQ(stick.x, 100.0f);
    EXPECT_EQ(stick.y, 100.0f);
    // The picture is 30 by 6, so centred on (100, 100) its corner is at 100 - 15 = 85 and 100 - 3
    // = 97.
    stick.Draw();
    EXPECT_EQ(placedPictures(recorder), (std::vector<std::string> {"DogPalka (85 97) 255 0"}))
        << "lying: the picture centred on the target, no shadow";
}

TEST_F(GardenPalkaTest, TheSpinFollowsTheThrowAndAThrowOverNoDistanceLiesAtOnce)
{
    GardenPalka right(IPoint(100, 100), IPoint(350, 100), 20);
    EXPECT_EQ(right.direction, -1);
    // The flight's spin ends at one and a half turns, signed by the direction.
    EXPECT_EQ(right.spin.getGlobalFrame(1.0f), -540.0f);
    for (int i = 0; i < 100; ++i)
        right.Update(0.01f);
    // Called only to fly the stick to its landing; the half second after it is spent rolling.
    secondsInPhase(right);
    right.Update(0.5f);
    EXPECT_LT(right.angle, 0.0f) << "the roll turns the same way";
    freshDrawing();
    right.Draw();
    EXPECT_EQ(placedPictures(recorder).size(), 2u) << "the shadow and the stick";

    // With start and target the same there is no way to divide into flight and roll, so the
    // constructor itself sets the lying phase, and the one second of waiting is skipped as well.
    GardenPalka still(IPoint(40, 50), IPoint(40, 50), 20);
    EXPECT_EQ(still.phase, GardenPalka::kLying);
    still.Update(0.1f);
    EXPECT_EQ(still.x, 40.0f);
    EXPECT_EQ(still.y, 50.0f);
    EXPECT_EQ(still.yBound, 5.0f);
    EXPECT_EQ(still.fade, 1.0f);
}

// --- The hall's messages -----------------------------------------------------------------------------

class HallBoneAndStickTest : public halltest::HallTest
{
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        textures.add("DogMeat", 16, 8);
        textures.add("DogPalka", 30, 6);
    }

    // Sends a message that carries no values; for "GoToPalka" this is the way to reach the
    // defaults.
    void send(const char* publisher) { hall->AcceptMessage(Message(publisher)); }

    // Builds a complete throw from a fixed place, so only the target differs between the tests'
    // sticks.
    static Message throwStick(IPoint target)
    {
        Message stick("GoToPalka");
        stick.getVariables().setPoint("posPalka", target);
        stick.getVariables().setPoint("startPosPalka", IPoint(600, 100));
        stick.getVariables().setInt("yBound", 9);
        return stick;
    }
};

TEST_F(HallBoneAndStickTest, TheEatenBoneIsDeletedAfterItsOwnUpdateAndAScriptDeletesAtOnce)
{
    // The "Listener" stands in for the dog and keeps what it hears, so the hall's forwarding can
    // be checked without a real dog.
    writePurchases(halltest::object("Dog", "Listener", 740, 40));
    makeHall();
    send("DeleteKost");   // none: nothing happens
    send("ToDog_GoEat");
    ASSERT_NE(hall->bone, nullptr);
    EXPECT_EQ(hall->bone->x, 482.0f);
    EXPECT_EQ(hall->bone->y, 310.0f);
    EXPECT_EQ(halltest::heardBy("Dog").back(), "GoEat/");
    send("StartEatKost");
    // 60 frames of 0.05 s are the full 3 s of eating and must not yet remove the bone; the next
    // loop allows one more second. Both loops stop as soon as the hall has dropped it.
    for (int frame = 0; frame < 60 && hall->bone; ++frame)
        hall->Update(0.05f);
    EXPECT_NE(hall->bone, nullptr) << "eaten in 3 s, not sooner";
    for (int frame = 0; frame < 20 && hall->bone; ++frame)
        hall->Update(0.05f);
    EXPECT_EQ(hall->bone, nullptr);
    // One more frame without a bone, to show that the hall's update copes with its absence.
    hall->Update(0.05f);

    // From a script, outside the bone's update: at once; a second bone replaces the first. The
    // first is moved away so that the second shows by its place (a new bone may well be given the
    // deleted one's address).
    send("ToDog_GoEat");
    ASSERT_NE(hall->bone, nullptr);
    hall->bone->x = 0.0f;
    send("ToDog_GoEat");
    ASSERT_NE(hall->bone, nullptr);
    EXPECT_EQ(hall->bone->x, 482.0f);
    send("DeleteKost");
    EXPECT_EQ(hall->bone, nullptr);
}

TEST_F(HallBoneAndStickTest, AStickIsThrownReplacedAndDeletedAndAThrowWithoutItsValuesIsLogged)
{
    writePurchases(halltest::object("Dog", "Listener", 740, 40));
    makeHall();
    send("DeletePalka");   // none: nothing happens
    hall->AcceptMessage(throwStick(IPoint(100, 100)));
    // The hall holds the stick by a more general pointer, so the cast also checks that a
    // GardenPalka was made.
    auto* stick = dynamic_cast<GardenPalka*>(hall->stick);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->target, IPoint(100, 100));
    EXPECT_EQ(halltest::heardBy("Dog").back(), "GoToPalka/");
    // 5 s in all, enough for this 500-unit throw: 1 s of waiting, 2 s of flight and 1.33 s of
    // rolling.
    for (int frame = 0; frame < 100; ++frame)
        hall->Update(0.05f);
    EXPECT_EQ(stick->phase, GardenPalka::kLying);
    EXPECT_EQ(stick->x, 100.0f);

    hall->AcceptMessage(throwStick(IPoint(200, 120)));
    // The hall owns the stick and has replaced it, so the pointer taken before the second throw
    // must not be used again and is fetched anew.
    stick = dynamic_cast<GardenPalka*>(hall->stick);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->target, IPoint(200, 120));
    send("DeletePalka");
    EXPECT_EQ(hall->stick, nullptr);

    send("GoToPalka");
    ASSERT_NE(hall->stick, nullptr) << "defaults: a stick to (0, 0) at depth 0";
    // The text does not match inside "startPosPalka", whose P is a capital, so only the target's
    // own report is counted.
    EXPECT_EQ(log.count("posPalka"), 1u);
    EXPECT_EQ(log.count("yBound"), 1u);
}

TEST_F(HallBoneAndStickTest, ACageEntryMakesTheCageAndItsFrontAndTheCageBirdsSitInIt)
{
    textures.add("cagePic", 40, 50);
    textures.add("Cage_1Front", 40, 50);
    // The perch points bear the name of the cage object, "Cage_1"; that is how a bird of type 1 is
    // tied to the cage it sits in.
    filetest::writeFile("Butterfly_Bird.xml",
                        "<Root><Birds><Points Number='0' name='Cage'><Point0 x='300' y='300' z='0' x2='300' y2='300' "
                        "z2='0' name='Cage_1'/><Point1 x='300' y='300' z='0' x2='300' y2='300' z2='0' name='Cage_1'/>"
                        "</Points><Bird type='1' Number='0' timeScale='40' size='1'>"
                        "<posCenter x='0' y='0'/><posHead/><posHeadLeft/><posHeadRight/></Bird></Birds></Root>");
    // The cage's own entry is enough to make the front too. The "CageFront" entry has place (0, 0)
    // and no depth, and the depth checked below comes from the cage.
    writePurchases(halltest::object("Cage_1", "Cage", 280, 260, 30, " texID=\"cagePic\"") +
                   halltest::object("Cage_1Front", "CageFront", 0, 0));
    makeHall();
    auto* cage = dynamic_cast<HallCage*>(find("Cage_1"));
    ASSERT_NE(cage, nullptr);
    auto* front = dynamic_cast<HallCageFront*>(find("Cage_1Front"));
    ASSERT_NE(front, nullptr) << "made with its cage; the \"CageFront\" entry makes nothing";
    EXPECT_EQ(&front->cage, cage);
    EXPECT_EQ(front->yBound, 30.0f - 150.0f);
    EXPECT_FALSE(hall->birdFlock.IsPerchEnabled(Bird::kCageBird));

    // The progress has to be set before LoadHall, which opens the cage's perch from it. The cage
    // found above is used again after the load, so the test also counts on LoadHall keeping the
    // hall's objects.
    gameInfo.SetGardenProgress("00000001000000000000");
    hall->LoadHall();
    EXPECT_TRUE(hall->birdFlock.IsPerchEnabled(Bird::kCageBird));
    const Bird& bird = *hall->birdFlock.GetBird(0);
    EXPECT_TRUE(bird.inCage);
    EXPECT_EQ(bird.cageHost, "Cage_1");
    // The pivot is the cage's x of 280, not the perch's 300.
    EXPECT_EQ(cage->GetSwayPivot().x, 280.0f) << "the hall cage turns its birds about its position";
}

} // namespace

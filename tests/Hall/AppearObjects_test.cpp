// The staged appearances of bought hall objects: a layer's states for every kind of drawing, the
// furniture's pause, trigger and jingle, where an "out" effect lands, the phone's ringing and the
// armour's build; and the settings file's bad entries.
#include "Core/App/ControllerManager.h"
#include "Effects/ParticleEffect.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Hall/Armour.h"
#include "Hall/Dog_Miska.h"
#include "Hall/Furniture.h"
#include "Hall/GardenPhone.h"
#include "Shell/Transitions/JingleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using scenetest::placedPictures;
using AppearPictures = std::vector<std::string>;

// The smallest box around every quad drawn (in the recorded coordinates, without transforms).
struct QuadBounds
{
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};

QuadBounds appearQuadBounds(const Render::RecordingDevice& device)
{
    QuadBounds box;
    for (const Render::RecordedCall& call : device.calls()) {
        if (call.name != "DrawQuad")
            continue;
        for (int corner = 0; corner < 4; ++corner) {
            float px = 0.0f;
            float py = 0.0f;
            std::sscanf(call.args[static_cast<std::size_t>(corner)].c_str(), "%f %f", &px, &py);
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.bottom = std::min(box.bottom, py);
            box.top = std::max(box.top, py);
        }
    }
    return box;
}

// The jingle controllers started since the last call (and the controller list emptied).
std::size_t takeStartedJingles()
{
    Core::controllerManager.flushPending();
    const std::size_t started = Core::controllerManager.activeCount();
    Core::controllerManager.clear();
    return started;
}

class AppearObjectTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        textures.add("lay", 60, 60);
        textures.add("sofa", 40, 30);
        textures.add("before", 20, 20);
        textures.add("after", 30, 30);
        textures.add("Phone", 10, 8);
        textures.add("body", 50, 70);
        textures.add("bowl", 10, 8, [](int bx, int) { return bx < 5; });
        Core::controllerManager.clear();
        JingleController::resetPhase();
    }
    void TearDown() override
    {
        Core::controllerManager.clear();
        SceneObjectTest::TearDown();
    }

    // Writes the settings file with one "Object" of that name and body.
    void settings(const std::string& objectName, const std::string& body)
    {
        filetest::writeFile("AppearObject_Settings.xml",
                            "<AppearObjects><Object name=\"" + objectName + "\">" + body + "</Object></AppearObjects>");
    }

    template <class Kind>
    Kind& object(const std::string& objectName, const std::string& attributes, const std::string& inner = "")
    {
        return make<Kind>("<Object" + attributes + ">" + inner + "</Object>", objectName);
    }

    AppearPictures drawn(GardenObject& target)
    {
        freshDrawing();
        target.Draw();
        return placedPictures(recorder);
    }
};

TEST_F(AppearObjectTest, ALayerWaitsRunsHoldsAndFadesForEveryKind)
{
    // Pause 0.2, speed 2, life time 1: with frames of 0.25 s the run's progress is 0.5, 1.0, 1.5.
    const struct
    {
        const char* kind;
        const char* halfWay;   // the picture at progress 0.5; "" for a reveal
    } kinds[] = {{"Alpha", "lay (0 0) 128 0"}, {"NotAlpha", "lay (0 0) 255 0"}, {"FromLeft", ""},
                 {"FromRight", ""},          {"FromTop", ""},                  {"FromBottom", ""}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::string name = std::string("Layer") + k.kind;
        settings(name, "<CenterPos x=\"0\" y=\"0\"/><Layer texName=\"lay\" pause=\"0.2\" timeScale=\"2\" LifeTime=\"1\""
                       " stateAppear=\"" + std::string(k.kind) + "\"><Pos x=\"0\" y=\"0\"/></Layer>");
        Furniture& piece = object<Furniture>(name, " texID=\"sofa\" buyTimeScale=\"0.1\"");
        ASSERT_EQ(piece.layers.size(), 1u);
        AppearLayer& layer = piece.layers.front();
        piece.Reset(true, GardenObject::kConfiguredPause);
        EXPECT_EQ(layer.state, AppearLayer::kWaiting);
        EXPECT_TRUE(drawn(piece).empty());

        piece.Update(0.25f);   // the pause ends
        EXPECT_EQ(layer.state, AppearLayer::kRunning);
        EXPECT_EQ(layer.progress, 0.0f);
        piece.Update(0.25f);
        EXPECT_EQ(layer.progress, 0.5f);
        if (*k.halfWay) {
            EXPECT_EQ(drawn(piece), (AppearPictures {k.halfWay}));
        } else {
            drawn(piece);
            const QuadBounds box = appearQuadBounds(recorder);
            // Half of 60 shown plus the soft edge of 15, from the named side.
            const std::string kind = k.kind;
            if (kind == "FromLeft") {
                EXPECT_TRUE(box.left == 0.0f && box.right <= 45.01f) << box.right;
            }
            if (kind == "FromRight") {
                EXPECT_TRUE(box.right == 60.0f && box.left >= 14.99f) << box.left;
            }
            if (kind == "FromBottom") {
                EXPECT_TRUE(box.bottom == 0.0f && box.top <= 45.01f) << box.top;
            }
            if (kind == "FromTop") {
                EXPECT_TRUE(box.top == 60.0f && box.bottom >= 14.99f) << box.bottom;
            }
        }

        piece.Update(0.25f);   // exactly 1.0: still running for this frame
        EXPECT_EQ(layer.state, AppearLayer::kRunning);
        piece.Update(0.25f);
        EXPECT_EQ(layer.state, AppearLayer::kHolding);
        EXPECT_EQ(layer.progress, 1.0f);
        EXPECT_EQ(drawn(piece), (AppearPictures {"lay (0 0) 255 0"}));

        // The life time counts from the run's start (0.75 s ago): over 1 s, then a fade of 1 s.
        piece.Update(0.25f);
        EXPECT_EQ(layer.alpha, 1.0f);
        piece.Update(0.25f);
        piece.Update(0.25f);
        EXPECT_EQ(drawn(piece), (AppearPictures {"lay (0 0) 128 0"}));
        piece.Update(0.25f);
        EXPECT_EQ(layer.state, AppearLayer::kHolding);
        piece.Update(0.25f);
        EXPECT_EQ(layer.state, AppearLayer::kIdle);
        EXPECT_TRUE(drawn(piece).empty());
        EXPECT_EQ(takeStartedJingles(), 0u);   // no "buy_sound"
    }
}

TEST_F(AppearObjectTest, FurnitureWaitsItsPausesAndItsStoryAndPlaysItsJingleOnce)
{
    settings("Sofa", "<CenterPos x=\"5\" y=\"6\"/><Layer texName=\"lay\" pause=\"0\" timeScale=\"1\""
                     " stateAppear=\"NotAlpha\"><Pos x=\"1\" y=\"2\"/></Layer>");
    Furniture& sofa = object<Furniture>("Sofa", " texID=\"sofa\" x=\"100\" y=\"200\" tPause=\"0.5\" buyPause=\"0.5\" buyTimeScale=\"2\""
                                                " buy_sound=\"BuyJingleLow\"");
    EXPECT_EQ(drawn(sofa), (AppearPictures {"sofa (100 200) 255 0"}));
    sofa.Reset(true, GardenObject::kConfiguredPause);
    for (int frame = 0; frame < 4; ++frame) {   // tPause + buyPause: nothing at all
        EXPECT_TRUE(drawn(sofa).empty()) << frame;
        sofa.Update(0.25f);
    }
    EXPECT_EQ(takeStartedJingles(), 0u);
    sofa.Update(0.25f);
    EXPECT_EQ(takeStartedJingles(), 1u);
    EXPECT_EQ(drawn(sofa), (AppearPictures {"lay (106 208) 255 0"}));
    sofa.Update(0.25f);
    EXPECT_TRUE(sofa.appearing);
    sofa.Update(0.25f);   // 3 × 0.25 × 2 > 1: the ordinary look from now on
    EXPECT_FALSE(sofa.appearing);
    EXPECT_EQ(takeStartedJingles(), 0u);
    EXPECT_EQ(drawn(sofa), (AppearPictures {"sofa (100 200) 255 0"}));
    // The developer's nudge of the appear centre needs developer mode and Shift.
    sofa.AcceptMessage(Message("KeyPress", "-40"));
    EXPECT_EQ(sofa.appearCentre.y, 6.0f);

    // Pending story: hidden, no appearance; "trigger2" once the story was shown waits only buyPause.
    settings("Bench", "<CenterPos x=\"0\" y=\"0\"/>");
    Furniture& bench = object<Furniture>("Bench", " texID=\"sofa\" tPause=\"3\" buyPause=\"0.5\" trigger=\"BenchStory\""
                                                  " buy_sound=\"BuyJingleLow\"");
    bench.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_FALSE(bench.appearing);
    EXPECT_EQ(bench.triggerState, GardenObject::kTriggerPending);
    EXPECT_TRUE(drawn(bench).empty());
    bench.AcceptMessage(Message("trigger2"));
    EXPECT_FALSE(bench.appearing);
    showHistory("BenchStory");
    bench.AcceptMessage(Message("trigger2"));
    EXPECT_TRUE(bench.appearing);
    EXPECT_EQ(bench.appearDelay, 0.5f);
    EXPECT_EQ(bench.triggerState, GardenObject::kTriggerSatisfied);
    bench.Update(0.5f);
    bench.Update(0.1f);
    EXPECT_EQ(takeStartedJingles(), 1u);
}

TEST_F(AppearObjectTest, AnOutEffectLandsInTheObjectsContainerAtLayerPivotAndCentre)
{
    settings("Lamp", "<CenterPos x=\"100\" y=\"200\"/>"
                     "<Layer effName=\"Idle\" out=\"true\" pause=\"0\" timeScale=\"1\" stateAppear=\"Alpha\">"
                     "<Pos x=\"10\" y=\"20\"/><PosSpline x=\"1\" y=\"2\"/><PosSpline x=\"5\" y=\"6\"/>"
                     "<CenterPos x=\"3\" y=\"4\"/><ScaleSpline><Key key=\"0.5\"/><Key key=\"1\"/></ScaleSpline></Layer>"
                     "<Layer texName=\"lay\" pause=\"0\" timeScale=\"1\" stateAppear=\"NotAlpha\">"
                     "<Pos x=\"0\" y=\"0\"/><CenterPos x=\"7\" y=\"7\"/></Layer>");
    Furniture& lamp = object<Furniture>("Lamp", " texID=\"sofa\" buyTimeScale=\"0.5\"");
    lamp.Reset(true, GardenObject::kConfiguredPause);
    lamp.Update(0.0f);
    AppearLayer& spark = lamp.layers[0];
    ASSERT_NE(spark.effect, nullptr);
    EXPECT_TRUE(lamp.ownEffects.IsAlive(spark.effect));
    EXPECT_EQ(spark.effects.size(), 0u);
    EXPECT_FLOAT_EQ(spark.effect->x, 10 + 1 + 3 + 100);
    EXPECT_FLOAT_EQ(spark.effect->y, 20 + 2 + 4 + 200);
    // Half way along the path: the effect moves with it, the layer stays.
    lamp.Update(0.5f);
    EXPECT_FLOAT_EQ(spark.effect->x, 10 + 3 + 3 + 100);
    EXPECT_FLOAT_EQ(spark.effect->y, 20 + 4 + 4 + 200);
    EXPECT_EQ(spark.position, FPoint(10.0f, 20.0f));

    // A pivot without scale keys keeps the layer's size; with keys the scale follows them.
    freshDrawing();
    lamp.Draw();
    std::vector<std::string> scales;
    for (const Render::RecordedCall& call : recorder.calls())
        if (call.name == "ScaleUniform")
            scales.push_back(call.args[0]);
    EXPECT_EQ(scales, (std::vector<std::string> {"0.75", "1"}));

    // The appearance over, the out effect goes on in the object's own container.
    lamp.Update(2.0f);
    EXPECT_FALSE(lamp.appearing);
    EXPECT_EQ(lamp.ownEffects.size(), 1u);
}

TEST_F(AppearObjectTest, BadSettingsAreReportedAndTheObjectStillAppears)
{
    // No entry: reported once; the bought object shows its picture once its pause is over.
    settings("SomeoneElse", "<CenterPos x=\"0\" y=\"0\"/>");
    Furniture& plain = object<Furniture>("Unstaged", " texID=\"sofa\" buyPause=\"0.5\"");
    object<Furniture>("Unstaged", " texID=\"sofa\"");
    EXPECT_EQ(log.count("has no \"Object\" named \"Unstaged\""), 1u);
    plain.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_TRUE(drawn(plain).empty());
    plain.Update(0.5f);
    EXPECT_EQ(drawn(plain), (AppearPictures {"sofa (0 0) 255 0"}));

    // An unknown kind is reported and drawn as "Alpha"; a layer without "Pos" stands at (0, 0); an
    // empty scale list keeps the size; a life time of 0 fades out right after the run.
    settings("Broken", "<CenterPos x=\"0\" y=\"0\"/>"
                       "<Layer texName=\"lay\" pause=\"0\" timeScale=\"4\" stateAppear=\"Sideways\" LifeTime=\"0\">"
                       "<CenterPos x=\"2\" y=\"2\"/><ScaleSpline/></Layer>");
    Furniture& broken = object<Furniture>("Broken", " texID=\"sofa\" buyTimeScale=\"0.1\"");
    EXPECT_EQ(log.count("No such stateAppear for trophy: Sideways"), 1u);
    EXPECT_EQ(log.count("a layer of \"Broken\" has no \"Pos\""), 1u);
    EXPECT_EQ(log.count("a layer of \"Broken\" has a \"CenterPos\" but no \"ScaleSpline\" keys"), 1u);
    AppearLayer& layer = broken.layers.front();
    EXPECT_EQ(layer.kind, AppearLayer::kAlpha);
    broken.Reset(true, GardenObject::kConfiguredPause);
    broken.Update(0.0f);
    broken.Update(0.125f);
    EXPECT_EQ(drawn(broken), (AppearPictures {"lay (0 0) 128 0"}));
    broken.Update(0.25f);   // past 1: holding, its life time already over
    broken.Update(0.25f);
    EXPECT_EQ(layer.state, AppearLayer::kHolding);
    EXPECT_FLOAT_EQ(layer.alpha, 0.375f);
    broken.Update(0.5f);
    EXPECT_EQ(layer.state, AppearLayer::kIdle);

    // No settings file at all: no layers, the same plain appearance.
    std::filesystem::remove("AppearObject_Settings.xml");
    Furniture& lonely = object<Furniture>("Lonely", " texID=\"sofa\"");
    EXPECT_TRUE(lonely.layers.empty());
}

TEST_F(AppearObjectTest, TheBowlIsHoveredOverItsOwnPicture)
{
    settings("Bowl", "<CenterPos x=\"0\" y=\"0\"/>");
    Dog_Miska& bowl = object<Dog_Miska>("Bowl", " texID=\"bowl\" x=\"10\" y=\"10\" activeObject=\"true\"");
    bowl.MouseMove(IPoint(12, 14));
    EXPECT_TRUE(bowl.IsUnderMouse());
    EXPECT_TRUE(bowl.IsActiveUnderMouse());
    bowl.MouseMove(IPoint(17, 14));   // the clear half
    EXPECT_FALSE(bowl.IsUnderMouse());
    bowl.MouseMove(IPoint(10, 14));   // the edge itself is outside
    EXPECT_FALSE(bowl.IsUnderMouse());
}

TEST_F(AppearObjectTest, ThePhoneRingsAfterHalfASecondForOneSecondInTwo)
{
    filetest::writeFile("phone_fx.xml", "<Effects version=\"2\"><Effect name=\"PhoneDialog\">"
                                        "<ParticleSystem numOfParticles=\"2\"/></Effect></Effects>");
    ASSERT_TRUE(EffectsLibrary::Load("phone_fx.xml", "Common"));
    settings("Phone", "<CenterPos x=\"0\" y=\"0\"/>");
    GardenPhone& phone = object<GardenPhone>("Phone", " texID=\"body\" x=\"100\" y=\"50\"");
    EXPECT_TRUE(phone.activeObject);

    const float dt = 0.05f;
    std::vector<float> rings;
    float now = 0.0f;
    phone.AcceptMessage(Message("StartDzin"));
    for (int frame = 0; frame < 80; ++frame) {
        const std::size_t before = sounds.calls.size();
        phone.Update(dt);
        now += dt;
        if (sounds.calls.size() > before) {
            EXPECT_EQ(sounds.calls.back(), "Play(PhoneDzin)");
            rings.push_back(now);
            ASSERT_NE(phone.ringEffect, nullptr);
            EXPECT_FLOAT_EQ(phone.ringEffect->x, 100 + 12 + 9);
            EXPECT_FLOAT_EQ(phone.ringEffect->y, 50 + 53 + 15);
            EXPECT_EQ(phone.ringEffects.size(), rings.size());
        }
    }
    ASSERT_EQ(rings.size(), 2u);
    // Within the frames the countdowns take to pass 0.
    EXPECT_NEAR(rings[0], 0.5f, 2 * dt + 0.001f);
    EXPECT_NEAR(rings[1] - rings[0], 2.0f, 3 * dt + 0.001f);

    // Ringing, the handset shakes: it is drawn under a rotation.
    freshDrawing();
    phone.Draw();
    EXPECT_TRUE(std::any_of(recorder.calls().begin(), recorder.calls().end(),
                            [](const Render::RecordedCall& c) { return c.name == "Rotate"; }));

    // "StartAppear" while ringing only stops the ringing.
    phone.AcceptMessage(Message("StartAppear"));
    EXPECT_FALSE(phone.ringing);
    EXPECT_FALSE(phone.disappearing);
    EXPECT_EQ(phone.overlayAlpha, 1.0f);
    freshDrawing();
    phone.Draw();
    EXPECT_EQ(placedPictures(recorder), (AppearPictures {"body (100 50) 255 0", "Phone (112 103) 255 0"}));

    // Taken up, the handset fades out; put down, it comes back after the pause.
    Message take("StartDisappear");
    take.getVariables().setFloat("pause", 0.0f);
    phone.AcceptMessage(take);
    showHistory("Collector1After");
    showHistory("Collector1Before");
    phone.Update(0.05f);
    EXPECT_FLOAT_EQ(phone.overlayAlpha, 0.5f);
    phone.Update(0.1f);
    EXPECT_EQ(phone.overlayAlpha, 0.0f);
    Message drop("StartAppear");
    drop.getVariables().setFloat("pause", 0.5f);
    phone.AcceptMessage(drop);
    phone.Update(0.5f);
    EXPECT_EQ(phone.overlayAlpha, 0.0f);
    phone.Update(0.05f);
    EXPECT_FLOAT_EQ(phone.overlayAlpha, 0.5f);

    // Hovered inside the handset's box only; a click there is handled.
    phone.MouseMove(IPoint(111, 91));
    EXPECT_TRUE(phone.MouseDown(IPoint(111, 91)));
    phone.MouseMove(IPoint(110, 91));
    EXPECT_FALSE(phone.MouseDown(IPoint(110, 91)));
}

TEST_F(AppearObjectTest, TheArmourIsBuiltAfterItsAppearance)
{
    settings("Knight", "<CenterPos x=\"0\" y=\"0\"/>");
    const char* const attributes = " texID=\"before\" texID2=\"after\" buildEffect=\"Build\" tPause=\"1\" buyPause=\"0.5\"";
    Armour& knight = object<Armour>("Knight", attributes, "<posBEffect x=\"4\" y=\"5\"/>");
    knight.Reset(true, GardenObject::kConfiguredPause);
    EXPECT_EQ(knight.appearDelay, 0.5f);   // the build's time is not waited before it
    knight.Update(0.5f);
    knight.Update(0.6f);
    knight.Update(0.6f);   // the appearance ends: the build starts and runs from this frame
    EXPECT_FALSE(knight.appearing);
    EXPECT_NEAR(knight.buildCountdown, 0.4f, 1e-5f);
    EXPECT_EQ(knight.ownEffects.size(), 1u);
    EXPECT_EQ(knight.triggerState, GardenObject::kTriggerPending);
    EXPECT_TRUE(drawn(knight).empty());   // only the effect
    knight.Update(0.2f);
    EXPECT_TRUE(drawn(knight).empty());
    knight.Update(0.3f);
    EXPECT_EQ(knight.triggerState, GardenObject::kTriggerSatisfied);
    EXPECT_EQ(drawn(knight), (AppearPictures {"after (0 0) 255 0"}));

    // No time to build: "after" as soon as the appearance ends.
    Armour& quick = object<Armour>("Knight", " texID=\"before\" texID2=\"after\" buildEffect=\"Build\"");
    quick.Reset(true, GardenObject::kConfiguredPause);
    quick.Update(1.1f);
    EXPECT_FALSE(quick.appearing);
    EXPECT_EQ(quick.triggerState, GardenObject::kTriggerSatisfied);
    EXPECT_EQ(drawn(quick), (AppearPictures {"after (0 0) 255 0"}));

    // Its story pending, it stays "before"; the story shown, "trigger2" builds it.
    Armour& waiting = object<Armour>("Knight", std::string(attributes) + " trigger=\"KnightStory\"");
    waiting.Reset(true, GardenObject::kConfiguredPause);
    waiting.Update(0.5f);
    waiting.Update(1.1f);
    EXPECT_EQ(waiting.buildCountdown, 0.0f);
    EXPECT_EQ(drawn(waiting), (AppearPictures {"before (0 0) 255 0"}));
    showHistory("KnightStory");
    waiting.AcceptMessage(Message("trigger2"));
    EXPECT_EQ(waiting.buildCountdown, 1.0f);
    waiting.Update(1.0f);
    EXPECT_EQ(drawn(waiting), (AppearPictures {"after (0 0) 255 0"}));

    // Without "texID2": reported once, and the armour keeps its "before" look.
    Armour& halfMade = object<Armour>("HalfKnight", " texID=\"before\"");
    EXPECT_EQ(log.count("Armour \"HalfKnight\" has no \"texID2\""), 1u);
    halfMade.Reset(true, GardenObject::kConfiguredPause);
    halfMade.Update(1.1f);
    EXPECT_EQ(halfMade.triggerState, GardenObject::kTriggerSatisfied);
    EXPECT_EQ(drawn(halfMade), (AppearPictures {"before (0 0) 255 0"}));
    EXPECT_NE(scenetest::written(knight).find("texID2=\"after\" buildEffect=\"Build\"><posBEffect x=\"4\" y=\"5\""),
              std::string::npos);
}

} // namespace

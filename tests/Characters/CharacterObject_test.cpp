// The character as a scene object: the steps of its frame, its two draw passes, its rectangle, its
// save, what it is made with, and the engine's streaming animations as its animations.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Characters/Dog.h"
#include "Characters/StreamingCharacterAnimation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Shell/ScriptInterface/ShopQuery.h"
#include "Support/QueueRows.h"
#include "Support/RecordingTargets.h"
#include "Support/TestCharacter.h"

using QueueRows::rows;

namespace {

// Draws one pass from an identity world matrix; the steps it took, with the stacks checked back.
std::vector<std::string> drawPass(TestCharacter& character, void (PeopleParent::*pass)())
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->LoadIdentity();
    const int matrices = Render::device->GetMatrixStackDepth(Render::MATRIX_WORLD);
    const std::size_t colours = Render::colorStackDepth();
    character.steps.clear();
    (character.*pass)();
    EXPECT_EQ(Render::device->GetMatrixStackDepth(Render::MATRIX_WORLD), matrices);
    EXPECT_EQ(Render::colorStackDepth(), colours);
    return character.steps;
}

// A streaming animation of four frames at ten frames a second (0.4 s a cycle), without frame data.
std::shared_ptr<Render::StreamingAnimation> fourFrames(bool loops = true)
{
    std::string xml = loops ? "<A id=\"four\"/>" : "<A id=\"four\"><playback loop=\"false\"/></A>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    auto animation = std::make_shared<Render::StreamingAnimation>(document.first_node());
    animation->frameCount = 4;
    animation->firstFrame = 0;
    animation->lastFrame = 3;
    animation->frameDuration = 0.1f;
    return animation;
}

} // namespace

TEST(CharacterObject, AFrameRunsItsStepsInOrder)
{
    TestCharacter character;
    character.quietTime = 1.0f;
    character.Wait(5.0f);
    character.Update(0.25f);
    EXPECT_EQ(character.steps, (std::vector<std::string>{"bubble", "cloud", "path", "action", "talk", "door"}));
    EXPECT_FLOAT_EQ(character.clock, 0.25f);
    EXPECT_FLOAT_EQ(character.quietTime, 0.75f);
    EXPECT_FLOAT_EQ(character.timeSinceTalk, 2.25f);
    EXPECT_FLOAT_EQ(character.timeSinceClick, 10000.25f);
}

// The bubble closes the dialogue step before the action runs: the same frame keeps only the current
// action and sends its end messages; the actions behind it never run.
TEST(CharacterObject, ABubbleThatEndsTheDialogueStepCutsTheQueueInTheSameFrame)
{
    TestCharacter character;
    character.Wait(5.0f);
    character.AddEndMessageToLastAction(Message("FinishDialogAction", "Velmer"));
    character.Wait(3.0f);
    character.AddEndMessageToLastAction(Message("Later"));
    character.Update(0.01f);
    character.onBubble = [&character] { character.finishDialogNow = true; };
    character.Update(0.01f);
    EXPECT_EQ(character.Publishers(), std::vector<std::string>{"FinishDialogAction/Velmer"});
    EXPECT_EQ(rows(character.actions), std::vector<std::string>{"0 - 1 4.98 (-500 -500) -1 started | | | "});
    EXPECT_FALSE(character.finishDialogNow);
}

TEST(CharacterObject, TheBodyIsDrawnByTheWayTheCharacterMoves)
{
    struct Case
    {
        const char* what;
        float y;
        bool walking;
        int moveMode;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"standing", 100.0f, false, 0, {"stay"}},
        {"playing an animation", 100.0f, false, 1, {"stay"}},
        {"walking", 100.0f, true, 2, {"walking"}},
        {"a walk that has not begun", 100.0f, false, 2, {}},
        {"just below the limit", 699.5f, false, 0, {"stay"}},
        {"at the limit", 700.0f, false, 0, {}},
    };
    for (const Case& entry : cases) {
        TestCharacter character;
        character.x = 300.0f;
        character.y = entry.y;
        character.walking = entry.walking;
        character.moveMode = entry.moveMode;
        EXPECT_EQ(drawPass(character, &PeopleParent::Draw), entry.steps) << entry.what;
        if (!entry.steps.empty()) {
            EXPECT_FLOAT_EQ(character.bodyAt.x, 224.0f) << entry.what;
            EXPECT_FLOAT_EQ(character.bodyAt.y, entry.y - 55.0f) << entry.what;
            EXPECT_EQ(character.bodyAlpha, 255) << entry.what;
        }
    }
}

TEST(CharacterObject, BothPassesFadeWithTheAlpha)
{
    TestCharacter character;
    character.alpha = 0.5f;
    EXPECT_EQ(drawPass(character, &PeopleParent::Draw), std::vector<std::string>{"stay"});
    EXPECT_EQ(character.bodyAlpha, 128);
    EXPECT_EQ(drawPass(character, &PeopleParent::DrawOverlay), (std::vector<std::string>{"bubble", "cloud"}));
}

TEST(CharacterObject, TheRectangleStandsOnTheTruncatedPosition)
{
    struct Case
    {
        float x, y;
        IRect rect;
        std::vector<std::pair<IPoint, bool>> hits;
    };
    const float huge = 1e30f;
    const std::vector<Case> cases = {
        {10.7f, 20.2f, IRect(10, 20, 100, 100),
         {{IPoint(10, 20), true}, {IPoint(110, 120), true}, {IPoint(111, 50), false}, {IPoint(50, 19), false}}},
        {-10.7f, -0.5f, IRect(-10, 0, 100, 100), {{IPoint(-10, 0), true}, {IPoint(-11, 0), false}}},
        // Scene files may place a character anywhere: the position stops at the ends of the int range.
        {huge, -huge, IRect(2147483520, std::numeric_limits<int>::min(), 100, 100),
         {{IPoint(2147483620, std::numeric_limits<int>::min()), true},
          {IPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()), false},
          {IPoint(0, 0), false}}},
        {std::numeric_limits<float>::quiet_NaN(), 5.0f, IRect(0, 5, 100, 100), {{IPoint(0, 5), true}}},
    };
    for (const Case& entry : cases) {
        TestCharacter character;
        character.x = entry.x;
        character.y = entry.y;
        EXPECT_EQ(character.GetRect(), entry.rect) << entry.x << " " << entry.y;
        for (const auto& [point, hit] : entry.hits)
            EXPECT_EQ(character.HitTest(point), hit) << entry.x << " " << entry.y << ": " << point.x << " " << point.y;
    }
}

TEST(CharacterObject, MadeFromItsElementAndSavedByItsKind)
{
    std::string xml = "<Object type=\"Dog\" x=\"120\" y=\"240\" yBound=\"310.5\"/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml.data());
    PeopleParent character(*document.first_node(), "LittlePeople", 1, false);
    EXPECT_TRUE(character.activeObject);
    EXPECT_FLOAT_EQ(character.standYBound, 310.5f);
    EXPECT_FALSE(character.inGarden);
    EXPECT_EQ(character.personNumber, 1);
    // Bubble and cloud start hidden, opening to the right and above; they pop in to full size and
    // the cloud overshoots on the way.
    EXPECT_EQ(character.bubbleState, 1);
    EXPECT_EQ(character.dreamState, 1);
    EXPECT_TRUE(character.bubbleOnRight && character.bubbleAbove);
    EXPECT_FLOAT_EQ(character.bubbleScaleCurve.getGlobalFrame(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(character.bubbleScaleCurve.getGlobalFrame(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(character.dreamScaleCurve.getGlobalFrame(0.5f), 1.1f);

    character.yBound = 12.0f;
    TiXmlElement saved("Object");
    character.WriteXml(&saved);
    EXPECT_STREQ(saved.Attribute("type"), "littlePeople");
    EXPECT_STREQ(saved.Attribute("name"), "LittlePeople");
    EXPECT_STREQ(saved.Attribute("x"), "120");
    EXPECT_STREQ(saved.Attribute("activeObject"), "true");

    Dog dog(*document.first_node(), "Dog", true);
    TiXmlElement savedDog("Object");
    dog.WriteXml(&savedDog);
    EXPECT_STREQ(savedDog.Attribute("type"), "Dog");
}

TEST(CharacterObject, AStreamingAnimationEndsItsCycleWhenItWrapsOrStops)
{
    auto streaming = fourFrames();
    StreamingCharacterAnimation animation(streaming);
    streaming->setFrame(2);
    animation.Restart(true, false);
    EXPECT_EQ(streaming->currentFrame, 0);
    EXPECT_TRUE(streaming->mirrored);
    EXPECT_FALSE(animation.Advance(0.35f));
    EXPECT_EQ(streaming->currentFrame, 3);
    EXPECT_TRUE(animation.Advance(0.06f));
    EXPECT_EQ(streaming->currentFrame, 0);
    EXPECT_FALSE(animation.Advance(0.1f));

    // Backward from the last frame; the first step counts its whole time.
    animation.Restart(false, true);
    EXPECT_EQ(streaming->currentFrame, 3);
    EXPECT_FALSE(animation.Advance(0.15f));
    EXPECT_EQ(streaming->currentFrame, 2);

    // A declaration that plays once: its end ends the cycle, and a restart plays it again.
    auto once = fourFrames(false);
    StreamingCharacterAnimation single(once);
    // A new streaming animation starts its clock with its first update.
    EXPECT_FALSE(single.Advance(0.05f));
    EXPECT_TRUE(single.Advance(0.5f));
    EXPECT_TRUE(single.Advance(0.1f));
    single.Restart(false, false);
    EXPECT_FALSE(single.Advance(0.1f));
    EXPECT_EQ(once->currentFrame, 1);

    once->setFrame(3);
    single.ToFirstFrame();
    EXPECT_EQ(once->currentFrame, 0);
}

TEST(CharacterObject, TheRunnerCountsTheLoopsOfAStreamingAnimation)
{
    TestCharacter character;
    character.animations["Wave2"] = std::make_shared<StreamingCharacterAnimation>(fourFrames());
    character.AddAnimByCountAction("Wave2", 2.0f, 3, false);
    character.AddEndMessageToLastAction(Message("Waved"));
    character.Run(1.0f);
    // Three cycles of 0.4 s at double speed.
    EXPECT_NEAR(character.ArrivalOf("Waved"), 0.6f, 0.011f);
}

// The recording targets take what a character's handlers pass on, in order.
TEST(CharacterObject, MessagesPassedOnReachTheRecordedHallGardenAndShop)
{
    RecordingTargets targets;
    TestCharacter character;
    character.onMessage = [](const Message& m) {
        if (m.is("LightOnWindow"))
            gardenScriptLink().AcceptMessage(m);
        else if (m.is("EndHistoryMode"))
            ScriptInterface::tellShop(m);
        else
            hallScriptLink().AcceptMessage(m);
    };
    character.Wait(1.0f);
    character.AddStartMessageToLastAction(Message("PhoneCall"));
    character.AddMessageToLastAction(Message("LightOnWindow"), 0.2f);
    character.AddEndMessageToLastAction(Message("EndHistoryMode", "Velmer"));
    character.Run(1.5f);
    EXPECT_EQ(targets.messages(),
              (std::vector<std::string>{"hall:PhoneCall", "garden:LightOnWindow", "shop:EndHistoryMode/Velmer"}));
}


// The action runner on a test character: when actions start and end, when their messages arrive,
// and what happens when a handler rebuilds the queue under the runner.
#include <gtest/gtest.h>

#include "Support/FileTestSupport.h"
#include "Support/QueueRows.h"
#include "Support/TestCharacter.h"

namespace {

float arrival(const TestCharacter& character, const std::string& text) { return character.ArrivalOf(text); }

} // namespace

TEST(CharacterActionRunner, AWaitEndsAtTheFirstCycleEndWithHalfASecondLeft)
{
    TestCharacter character;
    character.AddAnimation("Neytral0", 2.0f);
    // The 2 s cycle decides when this ends. At 2 s one second of the wait is left, more than half
    // a second, so another cycle plays, and the end message goes out at 4 s instead of 3.
    character.Wait(3.0f);
    character.AddEndMessageToLastAction(Message("End"));
    character.Run(5.0f);
    EXPECT_NEAR(arrival(character, "End"), 4.0f, 0.02f);
    EXPECT_TRUE(character.actions.empty());
}

TEST(CharacterActionRunner, DuringMessagesKeepTheirGapsAndFlushBeforeTheEnd)
{
    TestCharacter character;
    character.AddAnimation("Neytral0", 1.0f);
    // The gaps add up: A is due at 2 s, B at 4 s and C at 6 s, but the wait is over at 3 s, so B
    // and C can only be seen through the flush.
    character.Wait(3.0f);
    for (const char* text : {"A", "B", "C"})
        character.AddMessageToLastAction(Message("TalkText", text), 2.0f);
    character.AddEndMessageToLastAction(Message("End"));
    character.Wait(10.0f);
    for (const char* text : {"D", "E", "F"})
        character.AddMessageToLastAction(Message("TalkText", text), 2.0f);
    character.Run(9.5f);

    // B, C and the end message share one moment, so the times below can't tell their order; this
    // list does.
    EXPECT_EQ(character.Publishers(), (std::vector<std::string>{"TalkText/A", "TalkText/B", "TalkText/C", "End",
                                                                "TalkText/D", "TalkText/E", "TalkText/F"}));
    EXPECT_NEAR(arrival(character, "TalkText/A"), 2.0f, 0.02f);
    // The wait ended at 3 s: B and C were sent with it, before the end message.
    EXPECT_NEAR(arrival(character, "TalkText/B"), 3.0f, 0.02f);
    EXPECT_NEAR(arrival(character, "End"), 3.0f, 0.02f);
    // Each gap starts on the frame after the previous send: a frame of slip per message.
    EXPECT_NEAR(arrival(character, "TalkText/D"), 5.0f, 0.05f);
    EXPECT_NEAR(arrival(character, "TalkText/E"), 7.0f, 0.05f);
    EXPECT_NEAR(arrival(character, "TalkText/F"), 9.0f, 0.05f);
}

TEST(CharacterActionRunner, WaitsTurnOnlyToDirectionsAboveZero)
{
    struct Case
    {
        int direction;
        bool mirror;
        int facing;
        std::string animation;
    };
    for (const Case& entry : {Case{0, false, 6, "Neytral2"}, Case{-1, false, 6, "Neytral2"}, Case{3, false, 3, "Neytral3"},
                              Case{3, true, 5, "Neytral3"}}) {
        TestCharacter character;
        // Facing 6 is Neytral2 shown mirrored, so the start state agrees with itself and a
        // direction of 0 or -1 has to leave the 6 alone.
        character.standDirection = 6;
        character.mirrored = true;
        character.currentAnimation = "Neytral2";
        // The base idle chooser keeps the animation; a butler's would pick one for the new facing.
        character.AddWaitAction(1.0f, entry.direction, entry.mirror, false, 1.0f);
        // Done before the Update that starts the wait, because a starting wait also looks at the
        // digit at the end of the stay animation's name.
        if (entry.direction >= 1)
            character.currentAnimation = entry.animation;
        character.Update(0.01f);
        EXPECT_EQ(character.standDirection, entry.facing) << entry.direction << entry.mirror;
    }
}

TEST(CharacterActionRunner, WalksEndWhenThePathEndsAndTurnOnArrival)
{
    TestCharacter character;
    // Fractions on both axes show the rounding at the end of the walk: 10.4 becomes 10 and 20.6
    // becomes 21.
    character.x = 10.4f;
    character.y = 20.6f;
    character.standDirection = 4;
    character.AddWalkAction(IPoint(300, 200), 0, 1.5f);
    // The first Update starts the walk: it hands over the target and the speed. The second finds
    // the character still walking and must leave the action in the queue.
    character.Update(0.01f);
    EXPECT_EQ(character.pathTarget, IPoint(300, 200));
    EXPECT_EQ(character.moveMode, 2);
    EXPECT_EQ(character.targetSpeedFactor, 1.5f);
    character.Update(0.01f);
    EXPECT_FALSE(character.actions.empty()); // still walking
    // The test ends the path by hand; the character hasn't moved towards (300, 200). The walk
    // therefore ends because walking is false, not because the target was reached, and the
    // position is rounded where he stands rather than set to the target.
    character.walking = false;
    character.Update(0.01f);
    EXPECT_TRUE(character.actions.empty());
    EXPECT_EQ(character.standDirection, 0); // direction 0 turns a walk, unlike a wait
    EXPECT_EQ(character.x, 10.0f);
    EXPECT_EQ(character.y, 21.0f);
    EXPECT_EQ(character.lastWalkTarget, IPoint(300, 200));
}

TEST(CharacterActionRunner, AWalkToANearTargetFindsNoPathAndEndsNextFrame)
{
    TestCharacter character;
    character.x = 100.0f;
    character.y = 100.0f;
    character.AddWalkAction(IPoint(101, 101), 6, 1.0f);
    character.AddEndMessageToLastAction(Message("Arrived"));
    // Started and, with no path to follow, ended on its first update.
    character.Update(0.01f);
    EXPECT_EQ(character.pathTarget, IPoint()); // no path searched
    EXPECT_EQ(character.standDirection, 6);
    EXPECT_NEAR(arrival(character, "Arrived"), 0.01f, 1e-6f);
}

TEST(CharacterActionRunner, AnimationActionsPlayTheirCountAndTakeTheirDirection)
{
    // A name without a digit gets one from the facing: 6 plays Wave2, the mirrored 2. A name with
    // a digit sets the facing instead, 2 plain and 6 with the mirror flag.
    struct Case
    {
        std::string animation;
        bool mirror;
        std::string played;
        int facing;
    };
    for (const Case& entry : {Case{"Wave", false, "Wave2", 6}, Case{"Wave2", false, "Wave2", 2},
                              Case{"Wave2", true, "Wave2", 6}}) {
        TestCharacter character;
        character.standDirection = 6;
        FakeAnimation& wave = character.AddAnimation("Wave2", 1.0f);
        character.AddAnimByCountAction(entry.animation, 1.0f, 3, entry.mirror);
        character.AddEndMessageToLastAction(Message("Done"));
        character.Update(0.01f);
        EXPECT_EQ(character.currentAnimation, entry.played) << entry.animation;
        EXPECT_EQ(character.standDirection, entry.facing) << entry.animation << entry.mirror;
        EXPECT_EQ(wave.restarts, 1);
        EXPECT_EQ(character.moveMode, 1);
        character.Run(3.2f);
        // Three plays of a 1 s animation make 3 s, inside the 3.21 s run so far.
        EXPECT_NEAR(arrival(character, "Done"), 3.0f, 0.02f) << entry.animation;
    }
}

TEST(CharacterActionRunner, AWaitForTextWithoutTextEndsAsItStarts)
{
    TestCharacter character;
    // The fourth argument makes this a wait for text. With no text in talkQueue it takes no time,
    // and the bow behind it starts in the same Update.
    character.AddWaitAction(1.0f, -1, false, true, 1.0f);
    character.AddEndMessageToLastAction(Message("NoText"));
    character.AddAnimByCountAction("Bow1", 1.0f, 1, false);
    character.AddAnimation("Bow1", 1.0f);
    character.Update(0.01f);
    EXPECT_EQ(character.Publishers(), std::vector<std::string>{"NoText"});
    EXPECT_EQ(character.currentAnimation, "Bow1");
    EXPECT_TRUE(character.actions.front().started);

    // With a text on screen it waits the text's remaining time.
    TestCharacter talking;
    talking.talkQueue.push_back(textItem(2.0f));
    talking.AddWaitAction(1.0f, -1, false, true, 1.0f);
    // The text's 2 s replace the 1 s passed in, and this frame takes 0.01 s off: 1.99 s are left.
    talking.Update(0.01f);
    ASSERT_EQ(talking.actions.size(), 1u);
    EXPECT_NEAR(talking.actions.front().time, 1.99f, 0.001f);
}

TEST(CharacterActionRunner, AWaitUntilReleasedEndsWhenReleasedOrAfter99Seconds)
{
    TestCharacter character;
    character.WaitOtherPerson();
    character.AddEndMessageToLastAction(Message("Gone"));
    character.Run(100.0f, 0.05f);
    EXPECT_NEAR(arrival(character, "Gone"), 99.0f, 0.06f);

    TestCharacter released;
    released.WaitOtherPerson();
    released.AddEndMessageToLastAction(Message("Gone"));
    released.Run(5.0f, 0.05f);
    released.ReleaseCurrentAction();
    released.Update(0.05f);
    EXPECT_NEAR(arrival(released, "Gone"), 5.05f, 0.06f);
}

TEST(CharacterActionRunner, ADryQueueAsksTheLogicAndABadTimeScaleIsUsed)
{
    TestCharacter character;
    int fills = 0;
    character.logic = [&fills](TestCharacter& c) {
        ++fills;
        c.AddWaitAction(1.0f, -1, false, false, 12.0f);
    };
    character.Update(0.01f);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(character.stayTimeScale, 12.0f);
    // Without a stay animation every frame ends a cycle: each wait ends once half a second is left.
    character.Run(1.2f);
    // Fills come at the first frame, near 0.5 s and near 1 s; the next would be near 1.5 s, after
    // the run has ended.
    EXPECT_EQ(fills, 3);
    EXPECT_FALSE(character.actions.empty());
}

TEST(CharacterActionRunner, HandlersMayEmptyOrReplaceTheQueue)
{
    // An end message that empties the queue: the runner stops.
    TestCharacter emptied;
    emptied.Wait(0.1f);
    emptied.AddEndMessageToLastAction(Message("Clear"));
    emptied.Wait(1.0f);
    // The handler runs in the middle of the runner's step, so after each message the runner has to
    // look at the queue afresh rather than go on with the action it held.
    emptied.onMessage = [&](const Message& m) {
        if (m.is("Clear"))
            emptied.ClearQueue();
    };
    emptied.Run(0.5f);
    EXPECT_TRUE(emptied.actions.empty());

    // An end message that replaces the queue: the new front starts in the same step.
    TestCharacter replaced;
    replaced.Wait(0.1f);
    replaced.AddEndMessageToLastAction(Message("Replace"));
    replaced.Wait(1.0f);
    replaced.onMessage = [&](const Message& m) {
        if (m.is("Replace")) {
            replaced.ClearQueue();
            replaced.AddAnimByCountAction("Jump1", 1.0f, 1, false);
            replaced.AddStartMessageToLastAction(Message("Jumping"));
        }
    };
    replaced.Run(0.2f);
    EXPECT_EQ(replaced.Publishers(), (std::vector<std::string>{"Replace", "Jumping"}));
    EXPECT_NEAR(arrival(replaced, "Jumping"), arrival(replaced, "Replace"), 1e-6f);
    EXPECT_EQ(replaced.currentAnimation, "Jump1");

    // A during message that empties or replaces the queue.
    for (bool replace : {false, true}) {
        TestCharacter during;
        // Ten seconds long, so the jump is still in the queue after the 0.5 s run and the size
        // check below can see it.
        during.AddAnimation("Jump1", 10.0f);
        during.Wait(5.0f);
        during.AddMessageToLastAction(Message("Now"), 0.1f);
        // Due about 0.2 s in, well inside the run. If the runner went on with the old action's
        // messages after the handler cleared it, this one would show up in the list.
        during.AddMessageToLastAction(Message("Never"), 0.1f);
        during.onMessage = [&](const Message& m) {
            if (!m.is("Now"))
                return;
            during.ClearQueue();
            if (replace)
                during.AddAnimByCountAction("Jump1", 1.0f, 1, false);
        };
        during.Run(0.5f);
        EXPECT_EQ(during.Publishers(), std::vector<std::string>{"Now"});
        EXPECT_EQ(during.actions.size(), replace ? 1u : 0u);
        if (replace) {
            EXPECT_TRUE(during.actions.front().started);
        }
    }
}

TEST(CharacterActionRunner, AStartMessageThatRebuildsTheQueueStartsTheNewFront)
{
    TestCharacter character;
    character.Wait(1.0f);
    character.AddStartMessageToLastAction(Message("Rebuild"));
    character.onMessage = [&](const Message& m) {
        if (!m.is("Rebuild"))
            return;
        character.ClearQueue();
        character.AddAnimByCountAction("Jump1", 1.0f, 1, false);
        character.AddStartMessageToLastAction(Message("Jumping"));
    };
    // One Update covers it all: the old wait's start message, the rebuild, and the whole start of
    // the jump with its own message, animation and move mode.
    character.Update(0.01f);
    EXPECT_EQ(character.Publishers(), (std::vector<std::string>{"Rebuild", "Jumping"}));
    EXPECT_EQ(character.currentAnimation, "Jump1");
    EXPECT_EQ(character.moveMode, 1);
}

TEST(CharacterActionRunner, AFinishedDialogueKeepsOnlyTheCurrentAction)
{
    TestCharacter character;
    character.Wait(5.0f);
    character.AddEndMessageToLastAction(Message("End"));
    character.Wait(5.0f);
    character.Update(0.01f);
    // Only the flag can bring the end message this early in a 5 s wait. It is sent at once and
    // taken off the action, so it can't be sent again when the wait ends; the second wait is
    // dropped.
    character.finishDialogNow = true;
    character.Update(0.01f);
    EXPECT_EQ(character.Publishers(), std::vector<std::string>{"End"});
    ASSERT_EQ(character.actions.size(), 1u);
    EXPECT_TRUE(character.actions.front().endMessages.empty());
}

TEST(CharacterActionRunner, AStayNameWithoutADirectionDigitKeepsTheFacing)
{
    TestCharacter character;
    character.standDirection = 3;
    character.currentAnimation = "Sleeping";
    character.Wait(2.0f);
    character.Update(0.01f);
    EXPECT_EQ(character.standDirection, 3);
    EXPECT_TRUE(character.actions.front().started);
}

// Bad data is reported and used: a time scale outside [0, 10], a stay name without a direction
// digit, a queue rebuilt by the start messages of the new front too (the runner goes on with the
// action then in front).
TEST(CharacterActionRunner, BadInputIsReportedAndTheRunnerGoesOn)
{
    // The log lies in this folder, so the folder is declared first: locals are destroyed in
    // reverse order, which ends the capture before the folder goes.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log(folder.path() / "log.html");

    TestCharacter scaled;
    scaled.AddAnimByCountAction("Wave1", -0.5f, 1, false);
    scaled.Update(0.01f);
    EXPECT_EQ(log.count("Bad _stayAnimTimeScale"), 1u);
    EXPECT_EQ(scaled.stayTimeScale, -0.5f);

    TestCharacter unnamed;
    unnamed.currentAnimation = "Sleeping";
    unnamed.Wait(2.0f);
    unnamed.Update(0.01f);
    EXPECT_EQ(log.count("Try to start stay anim without number in the end of name..."), 1u);

    TestCharacter rebuilt;
    rebuilt.Wait(1.0f);
    rebuilt.AddStartMessageToLastAction(Message("Rebuild"));
    int rebuilds = 0;
    rebuilt.onMessage = [&](const Message& m) {
        if (!m.is("Rebuild"))
            return;
        rebuilt.ClearQueue();
        // Makes each rebuilt wait recognisable by its length: 3 s from the first rebuild, 4 s from
        // the second.
        rebuilt.Wait(2.0f + static_cast<float>(++rebuilds));
        rebuilt.AddStartMessageToLastAction(Message("Rebuild"));
    };
    rebuilt.Update(0.01f);
    EXPECT_EQ(log.count("Color = Green Face = Verdana>Assertion failed"), 1u);
    // The handler would rebuild without end. After the second rebuild the runner reports it and
    // starts the front action without sending its start message, so the 4 s wait is left with 3.99
    // s.
    EXPECT_EQ(rebuilds, 2);
    ASSERT_EQ(rebuilt.actions.size(), 1u);
    EXPECT_TRUE(rebuilt.actions.front().started);
    EXPECT_NEAR(rebuilt.actions.front().time, 3.99f, 0.001f);
}

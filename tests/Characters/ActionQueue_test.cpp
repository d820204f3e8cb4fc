// The character's action queue: what the builders append, where attached messages land, and the
// queue surgery (insert, save, restore, release).
#include <gtest/gtest.h>

#include <functional>

#include "Support/QueueRows.h"
#include "Support/TestCharacter.h"

using QueueRows::rows;

namespace {

// A queue row reads kind, animation or "-", count, time, target point, direction and flags, then
// the start, during and end messages between bars. A message is name/data, with @delay when the
// delay isn't zero; (-500 -500) stands where an action has no target.
struct BuilderCase
{
    const char* what;
    std::function<void(TestCharacter&)> build;
    std::vector<std::string> queue;
};

} // namespace

TEST(CharacterActionQueue, BuildersAppendTheirActions)
{
    // Exactly -1 makes a wait that lasts until it is released; -2 stays an ordinary time. The
    // animations' 2.0 and 1.0 don't show in the rows, whose time remains 1. The idle action gets a
    // time of 5 whatever count is passed.
    const std::vector<BuilderCase> cases = {
        {"Wait -1 waits until released", [](TestCharacter& c) { c.Wait(-1.0f); }, {"0 - 1 -1 (-500 -500) -1 released | | | "}},
        {"Wait -2 and 0 are timed", [](TestCharacter& c) { c.Wait(-2.0f); c.Wait(0.0f); },
         {"0 - 1 -2 (-500 -500) -1 | | | ", "0 - 1 0 (-500 -500) -1 | | | "}},
        {"WaitOtherPerson", [](TestCharacter& c) { c.WaitOtherPerson(); }, {"0 - 1 -1 (-500 -500) -1 released | | | "}},
        {"WaitText", [](TestCharacter& c) { c.WaitText(); }, {"1 - 1 1 (-500 -500) -1 | TalkText/Empty | | "}},
        {"AddIdleAction ignores the count", [](TestCharacter& c) { c.AddIdleAction(4); }, {"0 - 1 5 (-500 -500) -1 | | | "}},
        {"animations", [](TestCharacter& c) {
             c.AddAnimByCountAction("Wave", 2.0f, 3, true);
             c.AddReversedAnimByCountAction("Wave2", 1.0f, 1, false);
         }, {"6 Wave 3 1 (-500 -500) -1 | | | ", "6 Wave2 1 1 (-500 -500) -1 reversed | | | "}},
        {"WalkOffScene walks above the scene", [](TestCharacter& c) { c.WalkOffScene(); }, {"2 - 1 1 (512 722) 1 | | | "}},
        {"WalkOffScene there waits", [](TestCharacter& c) { c.x = 512; c.y = 722; c.WalkOffScene(); },
         {"0 - 1 5 (-500 -500) -1 | | | "}},
    };
    for (const BuilderCase& entry : cases) {
        TestCharacter character;
        entry.build(character);
        EXPECT_EQ(rows(character.actions), entry.queue) << entry.what;
    }
}

// Each of the three appends takes one off, whatever its kind: 1 - 3 = -2. The counter isn't
// stopped at zero.
TEST(CharacterActionQueue, AppendsCountDownTheTalkHold)
{
    TestCharacter character;
    character.talkHoldCount = 1;
    character.Wait(1.0f);
    character.AddAnimByCountAction("Wave", 1.0f, 1, false);
    character.AddWalkAction(IPoint(1, 2), 0, 1.0f);
    EXPECT_EQ(character.talkHoldCount, -2);
}

TEST(CharacterActionQueue, AttachedMessagesLandInTheirLists)
{
    TestCharacter character;
    character.talkPacks["Pack"] = {"T1", "T2"};
    // An empty queue gets a one-second wait to carry the message.
    character.AddMessageToLastAction(Message("Hi"), 2.0f);
    // The pack is replaced by its lines, T1 and T2, both with the delay given. The unknown name
    // below adds nothing, and the queue stays as it is.
    character.AddTalkPackToLastAction(ActionMessage{Message("TalkText", "Pack"), 1000.0f});
    character.AddTalkPackToLastAction(ActionMessage{Message("TalkText", "Nope"), 1.0f});
    character.Wait(3.0f);
    // "Last" now means the three-second wait, so the end and start messages go there, while the
    // later pack for the first action still reaches the one-second wait.
    character.AddEndMessageToLastAction(Message("TalkText", "Pack"));
    character.AddStartMessageToLastAction(Message("S"));
    character.AddTalkPackToFirstAction(ActionMessage{Message("TalkText", "Pack"), 1000.0f});
    EXPECT_EQ(rows(character.actions),
              (std::vector<std::string>{
                  "0 - 1 1 (-500 -500) -1 | | Hi@2 TalkText/T1@1000 TalkText/T2@1000 | TalkText/T1 TalkText/T2 ",
                  "0 - 1 3 (-500 -500) -1 | S | | TalkText/T1 TalkText/T2 "}));

    // Even a pack that doesn't exist puts the one-second carrier wait into an empty queue, though
    // no message comes with it.
    TestCharacter empty;
    empty.AddTalkPackToFirstAction(ActionMessage{Message("TalkText", "Nope"), 1.0f});
    EXPECT_EQ(rows(empty.actions), (std::vector<std::string>{"0 - 1 1 (-500 -500) -1 | | | "}));
}

// A "TalkText" is tested against the active talks first, and only when attached while the action
// runs; at its start or end an active-talk name is a plain message (or a pack's, when both hold it).
TEST(CharacterActionQueue, ActiveTalksRideAsActiveTalkText)
{
    TestCharacter character;
    character.activeTalks["Greet"] = {TalkAction()};
    character.talkPacks["Greet"] = {"G1"};
    character.activeTalks["Only"] = {TalkAction()};
    // The variable shows whether the rewritten message is a copy of this one or built anew; the
    // last check expects it to be gone.
    Message withVariables("TalkText", "Only");
    withVariables.getVariables().setInt("needAction", 1);
    character.AddMessageToLastAction(Message("TalkText", "Greet"), 1.5f);
    character.AddMessageToLastAction(withVariables, 0.0f);
    // The data matches an active talk, but the message isn't a "TalkText", so it passes unchanged.
    character.AddMessageToLastAction(Message("Other", "Greet"), 0.0f);
    character.AddStartMessageToLastAction(Message("TalkText", "Only"));
    // At the start the pack wins over the active talk, and its line G1 lands in the during list
    // without a delay, not in the start list. The start list keeps just the plain "Only".
    character.AddStartMessageToLastAction(Message("TalkText", "Greet"));
    character.AddEndMessageToLastAction(Message("TalkText", "Only"));
    EXPECT_EQ(rows(character.actions),
              (std::vector<std::string>{"0 - 1 1 (-500 -500) -1 | TalkText/Only | ActiveTalkText/Greet@1.5 "
                                        "ActiveTalkText/Only Other/Greet TalkText/G1 | TalkText/Only "}));
    EXPECT_FALSE(character.actions.front().duringMessages[1].message.getVariables().findName("needAction"));
}

TEST(CharacterActionQueue, PhraseSequencesGoRoundInOrder)
{
    TestCharacter character;
    character.phraseSequences["Hello"] = {{false, "H1"}, {false, "H2"}, {false, "H3"}};
    // Four calls on three phrases give H1, H2, H3 and H1 again, all in the end list of the wait
    // that the first call created.
    for (int i = 0; i < 4; ++i)
        character.AddNextPhraseToLastAction(ActionMessage{Message("TalkText", "Hello"), 1000.0f});
    // The position is shared with this method: the fifth request continues with H2, which goes to
    // the during list with its delay.
    character.AddMessageToLastAction(Message("TalkText", "Hello"), 0.5f);
    EXPECT_EQ(rows(character.actions),
              (std::vector<std::string>{
                  "0 - 1 1 (-500 -500) -1 | | TalkText/H2@0.5 | TalkText/H1 TalkText/H2 TalkText/H3 TalkText/H1 "}));
}

TEST(CharacterActionQueue, InsertAfterCurrentActionPutsTheActionNext)
{
    TestCharacter character;
    PeopleParent::Action inserted;
    inserted.kind = 6;
    inserted.animation = "In";
    // No current action: the action is simply appended.
    character.InsertAfterCurrentAction(inserted);
    EXPECT_EQ(character.actions.size(), 1u);
    character.Wait(1.0f);
    character.Wait(2.0f);
    // The appends before may have set the flag, so it is cleared to show that the insertion sets
    // it by itself.
    character.queueChanged = false;
    character.InsertAfterCurrentAction(inserted);
    EXPECT_TRUE(character.queueChanged);
    std::vector<std::string> kinds;
    for (const auto& action : character.actions)
        kinds.push_back(action.animation.empty() ? std::to_string(action.time) : action.animation);
    // The "In" appended first is the current action, so the second "In" stands right behind it and
    // ahead of both waits.
    EXPECT_EQ(kinds, (std::vector<std::string>{"In", "In", "1.000000", "2.000000"}));
}

TEST(CharacterActionQueue, SaveAndRestoreKeepTheCurrentActionOnlyWhileWalking)
{
    for (bool walking : {false, true}) {
        TestCharacter character;
        character.AddWalkAction(IPoint(100, 100), -1, 1.0f);
        // Marks the walk as already running, the state in which saving has to decide whether to
        // keep it.
        character.actions.front().started = true;
        character.Wait(2.0f);
        character.walking = walking;
        character.SaveQueue();
        EXPECT_TRUE(character.actions.empty());
        // Stands for what is queued during the interruption. Restoring appends behind it, so it
        // stays in front of the saved actions.
        character.AddAnimByCountAction("Tutorial2", 0.7f, 1, false);
        character.RestoreSavedQueue();
        // The saved list is emptied by the restore, so the same actions can't be put back a second
        // time.
        EXPECT_TRUE(character.savedActions.empty());
        const std::vector<std::string> expected =
            walking ? std::vector<std::string>{"6 Tutorial2 1 1 (-500 -500) -1 | | | ",
                                               "2 - 1 1 (100 100) -1 | | | ", "0 - 1 2 (-500 -500) -1 | | | "}
                    : std::vector<std::string>{"6 Tutorial2 1 1 (-500 -500) -1 | | | ",
                                               "0 - 1 2 (-500 -500) -1 | | | "};
        EXPECT_EQ(rows(character.actions), expected) << "walking " << walking;
    }
}

TEST(CharacterActionQueue, SaveEmptiesTheQueueWhenTheFastFinishDoesNothing)
{
    // A character whose fast finish leaves the queue (tutorial, phone): the rest must not come back twice.
    TestCharacter character;
    // The queue survives the fast finish, so SaveQueue has to empty it itself. Otherwise the
    // two-second wait would be both still queued and restored, and appear twice.
    character.keepQueueOnFastFinish = true;
    character.Wait(1.0f);
    character.Wait(2.0f);
    character.SaveQueue();
    character.RestoreSavedQueue();
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"0 - 1 2 (-500 -500) -1 | | | "}));
}

TEST(CharacterActionQueue, ReleaseEndsTheCurrentActionSoon)
{
    TestCharacter character;
    character.ReleaseCurrentAction(); // nothing to release
    EXPECT_TRUE(character.actions.empty());
    character.WaitOtherPerson();
    character.AddAnimByCountAction("Wave1", 1.0f, 5, false);
    // The wait stays at the front, but its time goes from -1 to 0 and its "released" mark
    // disappears, so it has nothing left to wait for. The animation behind it keeps its five
    // repeats.
    character.ReleaseCurrentAction();
    EXPECT_EQ(rows(character.actions), (std::vector<std::string>{"0 - 1 0 (-500 -500) -1 | | | ",
                                                                 "6 Wave1 5 1 (-500 -500) -1 | | | "}));
}

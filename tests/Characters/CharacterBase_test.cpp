// The character base around the runner: continuing a pose while a text is shown, commenting a new
// purchase, being put down somewhere, directions and the purchases' out points.
#include <gtest/gtest.h>

#include "Characters/RandomNumbers.h"
#include "Support/QueueRows.h"
#include "Support/TestCharacter.h"

using QueueRows::rows;

namespace {

// A character in the middle of `action` with a text on screen, asked to continue while talking.
std::vector<std::string> continueWhileTalking(const PeopleParent::Action& action, const std::string& animation,
                                              std::vector<TalkItem> talk)
{
    // A fresh character for each call, with one name in the continue and idle lists and four
    // tutorial gestures, so that the list an animation belongs to decides what happens.
    TestCharacter character;
    character.continueAnimations = {"Talk1"};
    character.idleAnimations = {"Neytral1"};
    character.tutorialAnimations = {"Tutorial1", "Tutorial2", "Tutorial3", "Tutorial4"};
    character.actions.push_back(action);
    // Marked as started because the action is already under way; the wait queued behind it shows
    // where a continuation is inserted.
    character.actions.front().started = true;
    character.Wait(4.0f);
    character.currentAnimation = animation;
    character.talkQueue.assign(talk.begin(), talk.end());
    character.ContinueWhileTalking();
    return rows(character.actions);
}

// The end message "E" works as a marker: the rows show which action carries it after the call, and
// so whether it was handed on.
PeopleParent::Action withEnd(int kind, const std::string& animation)
{
    PeopleParent::Action action;
    action.kind = kind;
    action.animation = animation;
    action.count = 2;
    action.endMessages.push_back(ActionMessage{Message("E"), 0.0f});
    return action;
}

} // namespace

// When the pose is continued, the new action goes directly behind the running one and takes over
// its end message. Whoever waits for "E" then hears it after the continuation and not in the
// middle of the text.
TEST(CharacterBase, ContinueWhileTalkingFollowsThePose)
{
    // The row of the four-second wait that was queued behind. It stays last and unchanged in every
    // case.
    const std::string rest = "0 - 1 4 (-500 -500) -1 | | | ";
    const std::vector<TalkItem> longText = {textItem(3.0f)};
    // Kind 1 is the wait for a text. Its time of 3 s is that of the text on screen, and it now
    // carries "E".
    const std::string waitForText = "1 - 1 3 (-500 -500) -1 | | | E ";
    struct Case
    {
        const char* what;
        PeopleParent::Action action;
        std::string animation;
        std::vector<TalkItem> talk;
        std::vector<std::string> queue;
    };
    // A single text with 0.9 s left is too short to bother with. If another text follows, even one
    // of 0.4 s is waited for, and the wait takes the time of the first text alone, not the sum. A
    // continue animation is repeated once, whatever count the running action had.
    const std::vector<Case> cases = {
        {"a short last text: nothing", withEnd(2, ""), "Walk1", {textItem(0.9f)},
         {"2 - 2 1 (-500 -500) -1 started | | | E ", rest}},
        {"no text: nothing", withEnd(6, "Talk1"), "Talk1", {}, {"6 Talk1 2 1 (-500 -500) -1 started | | | E ", rest}},
        {"a walk waits for the text", withEnd(2, ""), "Walk1", longText,
         {"2 - 2 1 (-500 -500) -1 started | | | ", waitForText, rest}},
        {"two short texts count", withEnd(2, ""), "Walk1", {textItem(0.4f), textItem(2.0f)},
         {"2 - 2 1 (-500 -500) -1 started | | | ", "1 - 1 0.4 (-500 -500) -1 | | | E ", rest}},
        {"a continue animation plays once more", withEnd(6, "Talk1"), "Talk1", longText,
         {"6 Talk1 2 1 (-500 -500) -1 started | | | ", "6 Talk1 1 1 (-500 -500) -1 | | | E ", rest}},
        {"an idle pose waits for the text", withEnd(0, ""), "Neytral1", longText,
         {"0 - 2 1 (-500 -500) -1 started | | | ", waitForText, rest}},
        {"another animation: nothing", withEnd(6, "Bow1"), "Bow1", longText,
         {"6 Bow1 2 1 (-500 -500) -1 started | | | E ", rest}},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(continueWhileTalking(entry.action, entry.animation, entry.talk), entry.queue) << entry.what;
}

// The choice of the next gesture is random, so several seeds are tried; under none of them may the
// current gesture come again. Unlike the other continuations, this one leaves "E" with the first
// gesture.
TEST(CharacterBase, ATutorialGestureIsFollowedByAnotherGestureNext)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        math::srand(seed);
        const auto queue = continueWhileTalking(withEnd(6, "Tutorial3"), "Tutorial3", {textItem(3.0f)});
        ASSERT_EQ(queue.size(), 3u);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // row's beginning.
        EXPECT_EQ(queue[1].rfind("6 Tutorial", 0), 0u) << queue[1];
        EXPECT_EQ(queue[1].find("Tutorial3"), std::string::npos) << queue[1];
        EXPECT_EQ(queue[0], "6 Tutorial3 2 1 (-500 -500) -1 started | | | E ");
    }
}

// Here the change comes from the running queue itself and not from a direct call: the wait is over
// while a text of 3 s is still showing.
TEST(CharacterBase, AnEndingActionWithTextOnScreenIsFollowedByTheWait)
{
    TestCharacter character;
    character.proceedWhileTalking = false;
    character.idleAnimations = {"Neytral0"};
    character.AddAnimation("Neytral0", 1.0f);
    character.Wait(0.5f);
    character.AddEndMessageToLastAction(Message("End"));
    character.talkQueue.push_back(textItem(3.0f));
    // Just past the end of the idle animation's one-second cycle, and well before the text is
    // over.
    character.Run(1.05f);
    // The wait ended at 1 s; the end message moved to the wait for the text.
    EXPECT_EQ(character.ArrivalOf("End"), -1.0f);
    // The finished wait has left the queue, and the wait for the text took its place and began
    // within the same run.
    ASSERT_EQ(character.actions.size(), 1u);
    EXPECT_EQ(character.actions.front().kind, PeopleParent::Action::ActionWaitForText);
    EXPECT_TRUE(character.actions.front().started);
}

// A comment on a purchase drops whatever was queued, so the three-second wait disappears when he
// talks. In another mode, or when invisible, nothing is said and the queue is kept.
TEST(CharacterBase, RunNewActionTalksOnlyInTheNormalMode)
{
    struct Case
    {
        int mode;
        bool design;
        float alpha;
        bool result;
        std::vector<std::string> talks;
        std::size_t queued;
    };
    for (const Case& entry : {Case{0, false, 1.0f, true, {"TalkAfterPurchase(Kamin)"}, 0},
                              Case{0, true, 1.0f, true, {"TalkAfterDesign(Kamin)"}, 0},
                              Case{8, false, 1.0f, false, {}, 1}, Case{0, false, 0.0f, false, {}, 1}}) {
        TestCharacter character;
        character.mode = entry.mode;
        character.alpha = entry.alpha;
        character.Wait(3.0f);
        character.newPurchases.push_back({1, entry.design});
        EXPECT_EQ(character.RunNewAction(), entry.result) << entry.mode;
        EXPECT_EQ(character.purchaseTalks, entry.talks);
        EXPECT_EQ(character.actions.size(), entry.queued) << entry.mode << " " << entry.alpha;
        // The purchase stays in the list whether or not he talked, so taking it out is not this
        // call's work.
        EXPECT_EQ(character.newPurchases.size(), 1u);
    }
    // With no new purchase there is nothing to talk about, and the call reports false.
    TestCharacter none;
    EXPECT_FALSE(none.RunNewAction());
}

// Being put down ends all that ties him to his old place: the queue, the seat and the object in
// his hand. The hammock is recognised by the animation, the chair by its own flag, even if a walk
// animation is current. The new pose faces direction 1 whatever the old digit was, and the dog has
// a pose of its own.
TEST(CharacterBase, SetPositionPutsTheCharacterDownOutOfItsPose)
{
    struct Case
    {
        std::string name;
        std::string animation;
        bool chair;
        std::vector<std::string> messages;
        std::string after;
    };
    for (const Case& entry : {Case{"LittlePeople", "Hammock5", false, {"StandGamak"}, "Neytral1"},
                              Case{"LittlePeople", "Walk2", true, {"StandChair"}, "Neytral1"},
                              Case{"Dog", "Dog_Run2", false, {}, "Dog_SitTail1"}}) {
        TestCharacter character;
        character.name = entry.name;
        character.currentAnimation = entry.animation;
        character.chairPose = entry.chair;
        // The broom returns to its own fixed place in the garden, not to the point where the
        // character is put down.
        character.heldObject = "Broom";
        character.Wait(2.0f);
        character.SetPosition(IPoint(30, 40));
        EXPECT_TRUE(character.actions.empty());
        EXPECT_TRUE(character.queueChanged);
        EXPECT_EQ(character.Publishers(), entry.messages);
        EXPECT_EQ(character.currentAnimation, entry.after);
        EXPECT_EQ(character.GetPosition(), FPoint(30, 40));
        EXPECT_TRUE(character.heldObject.empty());
        EXPECT_EQ(character.carriedObjects["Broom"].point, IPoint(203, 455));
        EXPECT_EQ(character.carriedObjects["Broom"].direction, 1);
    }
}

// Only directions 0 to 4 have pictures of their own; 5, 6 and 7 are the mirrored 3, 2 and 1, that
// is 8 minus the direction.
TEST(CharacterBase, DirectionsAndModes)
{
    TestCharacter character;
    const int split[8][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}};
    for (const auto& pair : split) {
        // SplitDirection also sets `mirrored`, so the flag is read after the call.
        EXPECT_EQ(character.SplitDirection(pair[1]), pair[0]);
        EXPECT_EQ(character.mirrored, pair[1] > 4);
    }
    character.Wait(1.0f);
    // Starting a tutorial empties the queue, so the wait above must be gone; resetting it under
    // the same name returns to mode 0.
    character.SetTutorial("Intro", true);
    EXPECT_EQ(character.mode, 10);
    EXPECT_EQ(character.tutorialName, "Intro");
    EXPECT_TRUE(character.actions.empty());
    character.ResetTutorial("Intro");
    EXPECT_EQ(character.mode, 0);
    EXPECT_TRUE(character.tutorialName.empty());
    character.mode = 3;
    EXPECT_TRUE(character.InMainMenu());
    EXPECT_EQ(character.GetState(), "Unknown");
}

// The distance is taken from the exact position. From (100.7, 50.2) the point (200, 50) is about
// 99.3 away and (100, 150) about 99.8. With the position cut to (100, 50) both would be 100 away,
// and the first in the list would win instead. "Far" lies about 2099 away, so the result keeps its
// zeros.
TEST(CharacterBase, TheNearestOutPointOfAPurchase)
{
    TestCharacter character;
    character.x = 100.7f;
    character.y = 50.2f;
    character.standDirection = 3;
    character.outPurchasePoints["Kamin"] = {{100, 150, 2}, {200, 50, 1}, {0, 50, 5}, {200, 50, 7}};
    character.outPurchasePoints["Far"] = {{2200, 50, 6}};
    struct Case
    {
        std::string purchase;
        int x, y, direction;
    };
    // The first of equal points wins; 2000 units away never qualifies; an unknown purchase gives
    // the own place (truncated) and facing.
    for (const Case& entry : {Case{"Kamin", 200, 50, 1}, Case{"Far", 0, 0, 0}, Case{"Tree", 100, 50, 3}}) {
        const auto nearest = character.NearestOutPurchasePoint(entry.purchase);
        EXPECT_EQ(nearest.x, entry.x) << entry.purchase;
        EXPECT_EQ(nearest.y, entry.y) << entry.purchase;
        EXPECT_EQ(nearest.direction, entry.direction) << entry.purchase;
    }
}

// Seeding twice with the same number shows that randomInt draws once from the engine's own
// generator: with a bound of 32768 the raw number comes through unchanged. A bound of 1 leaves
// only 0, and a range with equal ends gives that value.
TEST(CharacterBase, TheFreeRandomIntegersAreTheEngines)
{
    math::srand(9);
    const int first = math::rand();
    math::srand(9);
    EXPECT_EQ(randomInt(32768u), first);
    EXPECT_EQ(randomInt(1u), 0);
    EXPECT_EQ(randomRange(5, 5), 5);
}

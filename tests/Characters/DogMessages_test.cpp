// The dog's message handler and behaviours as plans: the stick game, feeding, the kennel, the new
// kennel's arrival, shopping, the hall's release messages, random walks and their points, the tail
// and the click reaction.
#include <gtest/gtest.h>

#include <set>

#include "Characters/LittlePeople.h"
#include "Support/DogFixture.h"
#include "Support/RecordingTargets.h"

using namespace dogtest;

namespace {

class DogMessages : public DogTest
{
protected:
    Message at(const char* name, const IPoint& point, int arrow, const char* pointName = "pos",
               const char* arrowName = "arrow")
    {
        Message message(name);
        message.getVariables().setPoint(pointName, point);
        message.getVariables().setInt(arrowName, arrow);
        return message;
    }
};

} // namespace

TEST_F(DogMessages, KeyPressInDeveloperModeAndStartBuyAreNotTheDogs)
{
    TestDog dog;
    dog.AcceptMessage(Message("KeyPress", "-119"));
    dog.AcceptMessage(Message("StartBuy"));
    EXPECT_EQ(dog.toCharacter, (std::vector<std::string>{"KeyPress", "StartBuy"}));
    gameInfo.setGlobalBool("DevMode", true);
    dog.AcceptMessage(Message("KeyPress", "-119"));
    EXPECT_EQ(dog.toCharacter.size(), 2u);

    // "SturtBuy", as the shop spells it, brings the new dog to the kennel.
    dog.AcceptMessage(Message("SturtBuy"));
    expectPlan(dog.actions,
               {"wait 4", "run 637 253 f7", "anim Dog_Sit x1 end:EnterDogName", "anim Dog_Sitting x100"}, "SturtBuy");
    EXPECT_EQ(dog.x, 1050.0f);
    EXPECT_EQ(dog.y, -10.0f);
}

TEST_F(DogMessages, TheStickGameRunsFromTheCallToTheHandOver)
{
    struct Play
    {
        IPoint pos;
        std::vector<std::string> plan;
    };
    const std::vector<Play> calls = {
        {{402, 302}, {"anim Dog_ToPlay x1", "anim Dog_Play x20( s1\\.[0-4])?"}},
        {{404, 300}, {"run 404 300 f2", "anim Dog_ToPlay x1", "anim Dog_Play x20( s1\\.[0-4])?"}},
    };
    for (const Play& call : calls) {
        TestDog dog;
        dog.AcceptMessage(at("StartPlayDog", call.pos, 2));
        expectPlan(dog.actions, call.plan, "StartPlayDog");
        EXPECT_EQ(dog.playPoint, call.pos);
        EXPECT_EQ(dog.playDirection, 2);
        const float scale = dog.actions.back().timeScale;
        EXPECT_TRUE(scale >= 1.0f && scale < 1.5f) << scale;
    }

    // The throw: to the stick, and back to the play point (on the balcony beside it, facing 5).
    struct Throw
    {
        bool balcony;
        int mode;
        std::vector<std::string> plan;
    };
    const std::vector<Throw> throws = {
        {false, 0,
         {"anim Dog_PlayToRun x1", "run 300 200 f-1", "anim Dog_TakePalka x1 end:TakePalka", "anim Dog_TakePalkaUp x1",
          "walk 450 350 f7", "anim Dog_SitPalka x1 end:GivePalkaToPeople", "anim Dog_SittingPalka x15"}},
        {true, 0,
         {"anim Dog_PlayToRun x1", "run 300 200 f-1", "wait 4", "anim Dog_TakePalka x1 end:TakePalka",
          "anim Dog_TakePalkaUp x1", "walk 400 320 f5", "anim Dog_SitPalka x1 end:GivePalkaToPeople",
          "anim Dog_SittingPalka x15"}},
        {false, 8, {"anim Dog_PlayToRun x1", "run 300 200 f-1", "anim Dog_TakePalka x1 end:TakePalka", "wait 1000"}},
    };
    for (const Throw& t : throws) {
        TestDog dog;
        dog.mode = t.mode;
        dog.playPoint = IPoint(450, 350);
        dog.playDirection = 7;
        Message go = at("GoToPalka", IPoint(300, 200), 0, "posDog");
        go.getVariables().setBool("balkon", t.balcony);
        dog.AcceptMessage(go);
        expectPlan(dog.actions, t.plan, t.balcony ? "balcony" : "floor");
    }

    // Taken: the scene removes the thrown stick (the garden's in a quest, where the dog does not carry it).
    RecordingTargets targets;
    TestDog dog;
    dog.mode = 8;
    dog.AcceptMessage(Message("TakePalka"));
    EXPECT_FALSE(dog.carryingStick);
    EXPECT_EQ(targets.messages(), std::vector<std::string>{"garden:DeletePalka"});
    EXPECT_TRUE(hall.received.empty());
    dog.mode = 0;
    dog.AcceptMessage(Message("TakePalka"));
    EXPECT_TRUE(dog.carryingStick);
    EXPECT_EQ(hall.received, std::vector<std::string>{"DeletePalka"});

    // Handed over: the butler takes it; his answer turns the dog's wait into tail wagging.
    LittlePeople butler("LittlePeople", false);
    ScriptCharacters::SetCurrentButler(&butler);
    butler.actions.clear();
    dog.AcceptMessage(Message("GivePalkaToPeople"));
    EXPECT_FALSE(dog.carryingStick);
    dog.Wait(10.0f);
    dog.AcceptMessage(Message("GivePalka"));
    expectPlan(dog.actions, {"anim Dog_SitTail x15"}, "GivePalka");
}

TEST_F(DogMessages, ModesShoppingAndTheDogsOtherPlans)
{
    // Ending a purchase leaves a tutorial as it is; in quest mode it ends the quest mode.
    for (const char* name : {"EndBuy", "IsBuy"}) {
        TestDog tutorial;
        tutorial.mode = 10;
        tutorial.Wait(5.0f);
        tutorial.AcceptMessage(Message(name));
        EXPECT_EQ(tutorial.mode, 10) << name;
        expectPlan(tutorial.actions, {"wait 5"}, name);

        TestDog quest;
        quest.AcceptMessage(Message("QuestMode"));
        EXPECT_EQ(quest.mode, 8);
        quest.AcceptMessage(Message(name));
        EXPECT_EQ(quest.mode, 0) << name;
        expectPlan(quest.actions,
                   name == std::string("IsBuy")
                       ? std::vector<std::string>{"anim Dog_ToPlay x1", "anim Dog_Play x1", "rev Dog_ToPlay x1"}
                       : std::vector<std::string>{},
                   name);
    }

    TestDog dog;
    dog.outPurchasePoints["Mebel"] = {{300, 200, 3}, {420, 310, 5}};
    dog.AcceptMessage(Message("BeginShopping", "Mebel"));
    expectPlan(dog.actions, {"walk 420 310 f5", "wait 1000"}, "BeginShopping");

    // Feeding always walks, to one of its places, each of them in turn drawn.
    std::set<std::string> places;
    for (int round = 0; round < 80; ++round) {
        TestDog hungry;
        hungry.AcceptMessage(Message("ToDog_StartFeedDog"));
        ASSERT_EQ(hungry.actions.size(), 1u);
        EXPECT_EQ(hungry.actions.front().kind, CharacterAction::ActionWalk);
        places.insert(plan(hungry.actions)[0]);
    }
    std::set<std::string> feedPlaces;
    for (const IPoint& place : Dog::feedPlaces())
        feedPlaces.insert("walk " + std::to_string(place.x) + " " + std::to_string(place.y) + " f-1");
    EXPECT_EQ(Dog::feedPlaces().size(), 8u);
    EXPECT_EQ(places, feedPlaces);

    Message eat("GoEat");
    eat.getVariables().setPoint("posDog", IPoint(507, 300));
    TestDog eater;
    eater.AcceptMessage(eat);
    const std::vector<std::string> rows = plan(eater.actions);
    ASSERT_GE(rows.size(), 7u);
    expectPlan(std::deque<CharacterAction>(eater.actions.begin(), eater.actions.begin() + 6),
               {"anim Dog_ToPlay x1", "anim Dog_Play x1", "run 507 300 f3", "anim Dog_ToEat x1 end:TakeKost",
                "anim Dog_Eat x[234]", "rev Dog_ToEat x1 end:EndEat"},
               "GoEat");
    EXPECT_EQ(rows.back().substr(0, 4), "walk");
    eater.AcceptMessage(Message("TakeKost"));
    eater.AcceptMessage(Message("EndEat"));
    EXPECT_EQ(hall.received, (std::vector<std::string>{"StartEatKost", "DeleteKost"}));

    // Text that is no count sits once; a message without its point runs to (0, 0), logged.
    TestDog kennel;
    kennel.AcceptMessage(Message("SatNearKennel", "many"));
    expectPlan(kennel.actions, {"anim Dog_Sitting1 x0"}, "SatNearKennel");
    EXPECT_EQ(kennel.GetPosition(), FPoint(375.0f, 574.0f));
    TestDog man;
    man.AcceptMessage(Message("TalkWithMan"));
    expectPlan(man.actions, {"run 0 0 f0", "anim Dog_Sit x1", "anim Dog_Sitting x1[01]", "rev Dog_Sit x1"},
               "TalkWithMan");
    EXPECT_EQ(log.count("Message \"TalkWithMan\": no point value \"pos\""), 1u);

    // The rain sends the hall's dog to its kennel; the garden's stays.
    TestDog rain;
    rain.AcceptMessage(Message("StartRain"));
    ASSERT_FALSE(rain.actions.empty());
    EXPECT_EQ(plan(rain.actions)[0], "walk 534 313 f1");
    TestDog gardenRain(true);
    gardenRain.AcceptMessage(Message("StartRain"));
    EXPECT_TRUE(gardenRain.actions.empty());
}

TEST_F(DogMessages, TheHallsReleaseMessagesReachTheButlerOnceAndNeverComeBack)
{
    LittlePeople butler("LittlePeople", false);
    butler.actions.clear();
    butler.AddAnimByCountAction("Neytral", 1.0f, 5, false);
    TestDog dog;
    hall.passBackTo = {&dog, &butler};
    dog.AcceptMessage(Message("ToTomFinishOnlyCurAction"));
    // The dog's pass, the butler's own pass back to the hall, and no more.
    EXPECT_EQ(hall.received, (std::vector<std::string>{"ToTomFinishOnlyCurAction", "ToTomFinishOnlyCurAction"}));
    EXPECT_EQ(butler.actions.front().count, 1);

    for (const char* name : {"ToVelmerFinishOnlyCurAction", "TomStopWaitDog"}) {
        hall.received.clear();
        dog.AcceptMessage(Message(name));
        EXPECT_EQ(hall.received.front(), name);
        EXPECT_LE(hall.received.size(), 2u) << name;
    }
    hall.passBackTo.clear();
    hall.received.clear();
    dog.AcceptMessage(Message("ReadyToDialog"));
    dog.AcceptMessage(Message("FinishDialogAction"));
    EXPECT_EQ(hall.received, (std::vector<std::string>{"PersReadyToDialog/Dog", "FinishDialogAction/Dog"}));
}

// A script's count of walks reaches the queue's bound and stops there, logged once.
TEST_F(DogMessages, AHugeCountOfWalksFillsTheQueueAndStops)
{
    TestDog dog;
    dog.RunRandomWalking(2147483647);
    EXPECT_EQ(dog.actions.size(), PeopleParent::kMostQueuedActions);
    EXPECT_EQ(log.count("queued actions, the most a character holds"), 1u);
}

TEST_F(DogMessages, RandomWalksKeepToTheRingAndTheMap)
{
    // Three walks with one or two idles after each but the first.
    for (int round = 0; round < 20; ++round) {
        TestDog dog;
        dog.tailPoints = {IPoint(300, 200)};
        dog.RunRandomWalking(3);
        std::vector<std::size_t> walkRows;
        for (std::size_t i = 0; i < dog.actions.size(); ++i)
            if (dog.actions[i].IsWalk() && !(i > 0 && dog.actions[i].target == IPoint(300, 200)))
                walkRows.push_back(i);
        ASSERT_EQ(walkRows.size(), 3u);
        EXPECT_EQ(walkRows[1], 1u);
        EXPECT_GT(walkRows[2], walkRows[1] + 1);
        EXPECT_GT(dog.actions.size(), walkRows[2] + 1);
        for (std::size_t k = 1; k < walkRows.size(); ++k) {
            const IPoint from = dog.actions[walkRows[k - 1]].target;
            const IPoint to = dog.actions[walkRows[k]].target;
            const float d = std::hypot(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
            EXPECT_TRUE(d >= 100.0f && d <= 500.0f) << d;
        }
    }

    // No point of the ring on the map: after 200 misses the last usable cell will do.
    TestDog far;
    const IPoint point = far.RandomPointInRing(0.0f, 1.0f, 5000.0f, 5000.0f);
    EXPECT_NE(point, IPoint(400, 300));
    EXPECT_LE(far.lastRingDraws, Dog::kRingDrawLimit);
    EXPECT_GE(far.lastRingDraws, 200);

    // No usable cell at all (a wall, or cells of another person): the dog's own point after the
    // draw limit, logged once.
    for (const char kind : {'#', '1'}) {
        resetShared();
        writeHall(std::vector<std::string>(100, std::string(100, kind)));
        TestDog walled;
        EXPECT_EQ(walled.RandomPointInRing(100.0f, 500.0f, -1.0f, -1.0f), IPoint(400, 300)) << kind;
        EXPECT_EQ(walled.lastRingDraws, Dog::kRingDrawLimit);
    }
    EXPECT_EQ(log.count("no usable cell of the path map"), 2u);

    // A map smaller than the drawn rows and columns: only its own cells are used.
    resetShared();
    writeHall(std::vector<std::string>(12, std::string(12, '.')));
    TestDog small;
    const IPoint inside = small.RandomPointInRing(0.0f, 100000.0f, -1.0f, -1.0f);
    std::set<std::pair<int, int>> cells;
    for (int r = 10; r < 12; ++r)
        for (int c = 10; c < 12; ++c)
            cells.insert({pathtest::at(r, c).x, pathtest::at(r, c).y});
    EXPECT_TRUE(cells.count({inside.x, inside.y})) << inside.x << "," << inside.y;
}

TEST_F(DogMessages, TheTailTheKennelAndTheClickReaction)
{
    TestDog dog;
    dog.GoToTail();
    EXPECT_TRUE(dog.actions.empty());
    EXPECT_EQ(log.count("no tail points"), 1u);
    // The nearest point, the first of equals.
    dog.tailPoints = {IPoint(500, 300), IPoint(300, 300), IPoint(410, 290), IPoint(390, 310)};
    dog.GoToTail();
    expectPlan(dog.actions, {"walk 410 290 f-1", "anim Dog_ToTail x1", "anim Dog_Tail x[2-6]", "anim Dog_FromTail x1"},
               "tail");

    std::set<std::size_t> kennelLengths;
    for (int round = 0; round < 20; ++round) {
        TestDog sleepy;
        sleepy.GoInKennel(0.0f);
        kennelLengths.insert(sleepy.actions.size());
        EXPECT_EQ(plan(sleepy.actions)[0], "walk 534 313 f1");
        if (sleepy.actions.size() == 7)
            expectPlan(sleepy.actions,
                       {"walk 534 313 f1", "anim Dog_ToSit x1", "anim Dog_ToSleep x1", "anim Dog_Sleep x([7-9]|1[0-4])",
                        "rev Dog_ToSleep x1", "rev Dog_ToSit x1", "anim Dog_SleepStand x1"},
                       "sleep");
        else
            expectPlan(sleepy.actions,
                       {"walk 534 313 f1", "anim Dog_ToSit x1", "anim Dog_Sit x[1-5]", "anim Dog_SitTail x[0-4]",
                        "anim Dog_Sit x[0-6]", "rev Dog_ToSit x1"},
                       "sit");
    }
    EXPECT_EQ(kennelLengths, (std::set<std::size_t>{6, 7}));

    // A click: a voice "ClickOnDog" 1 to 9, unpanned, and a sit, a wag, a scratch or a play.
    std::set<std::string> firsts;
    for (int round = 0; round < 40; ++round) {
        TestDog clicked;
        clicked.ClickReaction();
        firsts.insert(plan(clicked.actions)[0] + "/" + plan(clicked.actions)[1].substr(0, 14));
    }
    EXPECT_TRUE(sounds.pans.empty());
    EXPECT_EQ(sounds.played.size(), 40u);
    for (const std::string& first : firsts)
        EXPECT_TRUE(std::regex_match(first, std::regex("anim Dog_To(Sit x1/anim Dog_(Sit|SitT|ToSc).*|Play x1/anim Dog_Play.*)")))
            << first;

    // The name prompt's bark is panned by where the dog sits.
    RecordingTargets targets;
    TestDog named;
    named.x = 600.0f;
    named.AcceptMessage(Message("EnterDogName"));
    EXPECT_EQ(sounds.played.back(), "ClickOnDog3");
    ASSERT_EQ(sounds.pans.size(), 1u);
    EXPECT_NEAR(sounds.pans[0], 0.35f, 1e-5);
    EXPECT_EQ(targets.messages(), std::vector<std::string>{"shop:EnterDogName"});
}

TEST_F(DogMessages, TailPointsFarAwaySquareWithoutOverflow)
{
    // A point 50,000 away squares beyond an int; the far corners of the int range beyond 64 bits.
    TestDog dog;
    dog.tailPoints = {IPoint(-2147483647 - 1, 2147483647), IPoint(50400, 300), IPoint(2147483647, -2147483647 - 1)};
    dog.GoToTail();
    expectPlan(dog.actions, {"walk -2147483648 2147483647 f-1", "anim Dog_ToTail x1", "anim Dog_Tail x[2-6]",
                             "anim Dog_FromTail x1"},
               "far tail");
    TestDog near;
    near.tailPoints = {IPoint(2147483647, 0), IPoint(near.x + 100.0f, near.y)};
    near.GoToTail();
    EXPECT_EQ(plan(near.actions)[0], "walk " + std::to_string(static_cast<int>(near.x) + 100) + " "
                                         + std::to_string(static_cast<int>(near.y)) + " f-1");
}

// The butler's behaviours as plans: each builder's queue compared row by row with a table of
// patterns, on seeded draws and a faked estate (purchases, rain, story entries, the chair's state).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Characters/ButlerNames.h"
#include "Characters/CharacterHall.h"
#include "Characters/LittlePeople.h"
#include "Characters/PathMap.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/ButlerPlan.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "math/Random.h"

namespace {

using ButlerPlan::expectPlan;

// Stands in for the estate: tests write purchase states and rain straight into the fields, and the
// behaviours ask for them through the hall. An index nobody set reads as 0, and messages are
// dropped.
class EstateHall : public CharacterHall
{
public:
    int GetPurchaseState(int index) const override
    {
        const auto found = states.find(index);
        return found == states.end() ? 0 : found->second;
    }
    void AcceptMessage(const Message&) override {}
    bool IsRain() override { return rain; }
    std::map<int, int> states;
    bool rain = false;
};

class ButlerBehaviours : public ::testing::Test
{
protected:
    // The shared path maps, the hall pointer and gameInfo outlive a single test, so they are put
    // in a known state here and again in the destructor. The fixed seed makes the draws repeat,
    // but queue lengths still depend on how many draws come before, so the tests match patterns
    // and ranges.
    ButlerBehaviours()
    {
        PathMap::ResetShared();
        setCharacterHall(&hall);
        for (const char* entry : {"FirstQuest", "Collector1After"})
            gameInfo.KillSomeHistory(entry);
        gameInfo.setLocalString("KresloState", "Normal");
        math::srand(11);
    }
    ~ButlerBehaviours() override
    {
        setCharacterHall(nullptr);
        PathMap::ResetShared();
        ScriptCharacters::reset();
        for (const char* entry : {"FirstQuest", "Collector1After"})
            gameInfo.KillSomeHistory(entry);
        gameInfo.setLocalString("KresloState", "Normal");
    }
    // A square map of size x size cells 10 units apart from (0, 0); heights by a function.
    template <class Height>
    static void loadMap(PathMap& map, int size, Height height)
    {
        std::string text = "<root>";
        for (int r = 0; r < size; ++r) {
            text += "<Line>";
            for (int c = 0; c < size; ++c)
                text += "<Elem x=\"" + std::to_string(c * 9) + "\" y=\"" + std::to_string(r * 6) + "\" t=\"1\" h=\"" +
                        std::to_string(height(r, c)) + "\"/>";
            text += "</Line>";
        }
        map.Parse(text + "</root>", "test map");
        map.loaded = true;
    }

    // Members are built in this order and destroyed in reverse: the folder has to be there before
    // the log inside it is opened, and go after it.
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    EstateHall hall;
};

// The butler with an empty queue, standing at a place.
struct Butler : LittlePeople
{
    // The garden flag picks the path map his random walks draw from. Place and queue are set after
    // the base constructor, so distances are measured from (400, 300) and the rows in the queue
    // come from the test.
    explicit Butler(bool garden = true) : LittlePeople("LittlePeople", garden)
    {
        x = 400.0f;
        y = 300.0f;
        actions.clear();
    }
};

} // namespace

TEST_F(ButlerBehaviours, PianoDrumsAndChairFollowTheirPlansAndTheEstate)
{
    {
        Butler b;
        // A row already in the queue shows two things: the builder appends instead of replacing,
        // and it may hang a message on the action before its own, as the drums do with GetDrums
        // and the chair with GetChair.
        b.Wait(99.0f);
        b.RunPiano("PianoText");
        expectPlan(b.actions,
                   {"wait 99", "walk 453 95 f7", "anim ToPiano x1 end:StartSoundPiano",
                    "anim Piano x[7-9] talk:TalkText/PianoText@[01][.0-9]* end:EndPianoPlay", "rev ToPiano x1"},
                   "piano");
    }
    for (int pianoState : {0, 1, 2}) {
        hall.states[17] = pianoState;
        Butler b;
        b.RunDrums("");
        EXPECT_TRUE(b.actions.empty()) << "piano state " << pianoState;
    }
    hall.states[17] = 3;
    {
        Butler b;
        b.Wait(99.0f);
        b.RunDrums("Beat");
        std::vector<std::string> want = {"wait 99 end:GetDrums", "walk 453 95 f7 end:SitDrums"};
        // The number of beats is drawn, so the table takes its length from the queue and can't
        // catch a wrong count; the two size checks below do. Six rows are the wait, the walk,
        // three plain beats and the last one, which carries the phrase and StandDrums.
        for (std::size_t i = 2; i + 1 < b.actions.size(); ++i)
            want.push_back("anim Drums(One|Two|Tree) x1 start:StartSoundDrums#[123]");
        want.push_back("anim Drums(One|Two|Tree) x1 start:StartSoundDrums#[123] talk:TalkText/Beat@.* end:StandDrums");
        expectPlan(b.actions, want, "drums");
        EXPECT_GE(b.actions.size(), 6u);
        EXPECT_LE(b.actions.size(), 8u);
    }
    // One chair state and the walk it leads to. Normal and Balkon send him to different places,
    // while Broken, an unknown word or rain add no row to the queue.
    struct ChairCase
    {
        const char* state;
        bool rain;
        const char* walk; // empty: nothing queued
    };
    for (const ChairCase& c : {ChairCase{"Normal", false, "walk 311 300 f7 end:SitChair"},
                               ChairCase{"Balkon", false, "walk 722 496 f7 end:SitChair"},
                               ChairCase{"Broken", false, ""}, ChairCase{"Upside", false, ""},
                               ChairCase{"Normal", true, ""}}) {
        gameInfo.setLocalString("KresloState", c.state);
        hall.rain = c.rain;
        Butler b;
        b.Wait(99.0f);
        b.RunRockingChair("Rock");
        if (*c.walk == 0) {
            EXPECT_EQ(b.actions.size(), 1u) << c.state << " rain " << c.rain;
            continue;
        }
        expectPlan(b.actions,
                   {"wait 99 end:GetChair", c.walk, "anim ToKreslo x1",
                    "anim Kreslo x[7-9] start:SetBehaviour/RockingChair talk:TalkText/Rock@.*",
                    "rev ToKreslo x1 start:SetBehaviour/None end:StandChair"},
                   c.state);
    }
    EXPECT_EQ(log.count("unknown chair state \"Upside\""), 1u);
}

TEST_F(ButlerBehaviours, TwoDrumBeatsInARowAreNeverTheSameRareBeat)
{
    hall.states[17] = 3;
    Butler b;
    // Forty runs share one queue, and previous isn't reset between them, so the rule is also
    // checked from the last beat of one run to the first of the next. The walks in between are
    // skipped.
    for (int run = 0; run < 40; ++run)
        b.RunDrums("");
    std::string previous;
    for (const CharacterAction& a : b.actions) {
        if (a.kind != CharacterAction::ActionPlayAnimation)
            continue;
        // DrumsOne may follow itself; the other two beats may not.
        if (a.animation != "DrumsOne") {
            EXPECT_NE(a.animation, previous);
        }
        previous = a.animation;
    }
}

TEST_F(ButlerBehaviours, RandomWalksKeepTheirDistancePauseAndPlaces)
{
    // 95 cells a side reach x 846 and y 564, so the map covers the whole area checked below, x 30
    // to 780 and y 50 to 520.
    loadMap(PathMap::garden(), 95, [](int, int) { return 0; });
    Butler b;
    EXPECT_TRUE(b.RunRandomWalking(0, "Walk"));
    EXPECT_TRUE(b.actions.empty());
    EXPECT_TRUE(b.RunRandomWalking(30, ""));
    ASSERT_EQ(b.actions.size(), 30u);
    for (const CharacterAction& a : b.actions) {
        ASSERT_TRUE(a.IsWalk()) << "an empty phrase queues no pause";
        // 10000 is 100 squared: each target lies more than 100 units from (400, 300). Nothing is
        // run here, so he stays there while all thirty walks are drawn.
        const float dx = a.target.x - 400.0f, dy = a.target.y - 300.0f;
        EXPECT_GT(dx * dx + dy * dy, 10000.0f) << "from where he stood, not from the last target";
        EXPECT_TRUE(a.target.x >= 30 && a.target.x <= 780 && a.target.y >= 50 && a.target.y <= 520);
        // A block of the garden, x 636 to 706 and y 286 to 316, where no walk may end.
        EXPECT_FALSE(a.target.x >= 636 && a.target.x <= 706 && a.target.y >= 286 && a.target.y <= 316);
        EXPECT_EQ(ButlerPlan::row(a).find("start:SetBehaviour/RandomWalking") != std::string::npos, true);
    }
    // With a phrase, a pause follows a walk exactly when the draw (0 to 10) is 3.0 or more: over
    // 2000 seeded walks no pause is shorter than 3.0, the shortest lies just above it (a higher
    // threshold would leave it out), and about seven walks in ten pause.
    b.actions.clear();
    // With an even draw, 3 or more out of 10 gives about 1400 pauses in 2000 walks, with a spread
    // of about 20, so 1300 and 1500 leave ample room. About four draws should fall between 3.00
    // and 3.02, which makes the bound on the shortest pause dependable.
    b.RunRandomWalking(2000, "Walk");
    int pauses = 0;
    float shortest = 10.0f;
    for (const CharacterAction& a : b.actions)
        if (!a.IsWalk()) {
            ++pauses;
            EXPECT_GE(a.time, 3.0f);
            shortest = std::min(shortest, a.time);
            EXPECT_NE(ButlerPlan::row(a).find("start:TalkPhrase/Walk"), std::string::npos);
        }
    EXPECT_LT(shortest, 3.02f);
    EXPECT_GT(pauses, 1300);
    EXPECT_LT(pauses, 1500);
}

// A script's count of walks reaches the queue's bound and stops there, logged once.
TEST_F(ButlerBehaviours, AHugeCountOfWalksFillsTheQueueAndStops)
{
    loadMap(PathMap::garden(), 95, [](int, int) { return 0; });
    Butler b;
    // The largest 32-bit int. Walks and their pauses both count towards the bound, so the call has
    // to end when the queue is full instead of counting on.
    EXPECT_TRUE(b.RunRandomWalking(2147483647, "Walk"));
    EXPECT_EQ(b.actions.size(), PeopleParent::kMostQueuedActions);
    b.AddWalkAction(IPoint(300, 200), -1, 1.0f);
    EXPECT_EQ(b.actions.size(), PeopleParent::kMostQueuedActions);
    EXPECT_EQ(log.count("queued actions, the most a character holds"), 1u);
}

TEST_F(ButlerBehaviours, InTheHallACellAtAStepIsRefusedButInTheGardenTaken)
{
    // Only one flat cell region: the hall refuses every cell next to a height change.
    const auto stepped = [](int r, int c) { return (r + c) % 2 ? 5 : 0; };
    // The heights form a chessboard of 0 and 5: the cells beside each cell in its row and column
    // differ from it by 5, so the hall finds no place at all. Both maps get the same heights, so
    // the different outcome comes from the garden flag alone.
    loadMap(PathMap::hall(), 95, stepped);
    loadMap(PathMap::garden(), 95, stepped);
    Butler hallButler(false);
    hallButler.RunRandomWalking(1, "");
    EXPECT_TRUE(hallButler.actions.empty());
    EXPECT_EQ(log.count("no random-walk place found in 1000 draws"), 1u);
    Butler gardenButler(true);
    gardenButler.RunRandomWalking(1, "");
    EXPECT_EQ(gardenButler.actions.size(), 1u);
}

TEST_F(ButlerBehaviours, AMapSmallerThanTheDrawnRangeIsNotReadPastItsEnd)
{
    loadMap(PathMap::garden(), 12, [](int, int) { return 0; });
    Butler b;
    b.x = 0.0f;
    b.y = 0.0f;
    EXPECT_TRUE(b.RunRandomWalking(2, "Walk"));
    // Rows 10 and 11 lie at most 66 units up: too near, so nothing qualifies.
    EXPECT_TRUE(b.actions.empty());
    EXPECT_EQ(log.count("no random-walk place found"), 1u);
}

TEST_F(ButlerBehaviours, PutInHouseHidesHimAndLightsTheWindowLate)
{
    luatest::openHost();
    ASSERT_EQ(luatest::runChunk("afterActions = ''\n"
                                "function LP_AfterAction(what) afterActions = afterActions .. what .. ';' end"),
              "");
    Butler b;
    b.PutInHouse(4.0f);
    // The script is told at once, before any wait has run.
    EXPECT_EQ(luatest::globalString("afterActions"), "House;");
    EXPECT_FALSE(b.actions.front().started);
    luatest::runChunk("LP_AfterAction = nil");
    EXPECT_FLOAT_EQ(b.x, 512.0f);
    EXPECT_FLOAT_EQ(b.y, 722.0f);
    // The 4 s are split: LightOnWindow goes with the first 3.5 s and LightOffWindow comes when the
    // last half second starts.
    expectPlan(b.actions, {"wait 3.5 start:LightOnWindow", "wait 0.5 start:LightOffWindow"}, "house");
}

TEST_F(ButlerBehaviours, StateWordsAndTheEmptyAnswer)
{
    // The settings pile up on one butler, so each step also checks the order of precedence: a held
    // object beats a dialogue, a dialogue beats the drumsSound of 4, and that beats the
    // behaviour's name.
    Butler b;
    EXPECT_EQ(b.GetState(), "None");
    b.behaviourName = "RockingChair";
    EXPECT_EQ(b.GetState(), "RockingChair");
    b.drumsSound = 4;
    EXPECT_EQ(b.GetState(), "Piano");
    b.dialogState = 1;
    EXPECT_EQ(b.GetState(), "Dialog");
    // Box isn't a word the state knows, and it gives Unknown rather than falling back to the
    // dialogue that is still on.
    for (const auto& [held, word] : std::vector<std::pair<std::string, std::string>>{
             {"Broom", "Broom"}, {"Zont", "Zont"}, {"Box", "Unknown"}}) {
        b.heldObject = held;
        EXPECT_EQ(b.GetState(), word);
    }
    const Message answer = b.QueryState(Message("GetYourObjects"));
    EXPECT_TRUE(answer.getPublisher().empty());
    EXPECT_TRUE(answer.getData().empty());
}

TEST_F(ButlerBehaviours, PhoneTalkNamesAndTheNearestPoint)
{
    Butler b;
    EXPECT_EQ(b.PhoneTalkName(0), "PhoneTalkOne");
    EXPECT_EQ(b.PhoneTalkName(2), "PhoneTalkTree");
    EXPECT_EQ(b.PhoneTalkName(3), "");
    EXPECT_EQ(log.count("Velmer hasn't such phone talk anim: PhoneTalk3"), 1u);

    // From the origin the distances can be read off the points. 3163 squared is 10,004,569, and
    // points that far away count as out of reach; with none in reach the answer is 0, the same as
    // for an empty list.
    b.x = 0.0f;
    b.y = 0.0f;
    EXPECT_EQ(b.NearestPointIndex({}), 0);
    EXPECT_EQ(b.NearestPointIndex({{50, 0, 1}, {3163, 0, 2}, {0, 50, 3}, {10, 0, 4}}), 3);
    EXPECT_EQ(b.NearestPointIndex({{3163, 0, 1}, {0, 3163, 1}}), 0);
    EXPECT_EQ(b.NearestPointIndex({{3163, 0, 1}, {0, 20, 1}, {20, 0, 1}}), 1);
    // The two reports come from the empty list and the list with both points out of reach. An
    // answer of 0 alone doesn't tell a caller whether a point was found.
    EXPECT_EQ(log.count("No eny point with arrow"), 2u);
}

namespace {

// The butler of an estate with the kennel bought and the first quest shown, and his points.
struct DogButler : Butler
{
    // Sets only the points and a leading wait; the kennel (purchase index 3) and the FirstQuest
    // entry are set by the tests. Two play points share the name Lawn, which shows which of them a
    // search by name takes.
    DogButler()
    {
        playPoints.resize(3);
        playPoints[0].namePoint = "Lawn";
        playPoints[0].PosPeople = IPoint(200, 150);
        playPoints[0].arrowPeople = 1;
        playPoints[1].namePoint = "1QuestPoint";
        playPoints[1].PosPeople = IPoint(300, 160);
        playPoints[1].arrowPeople = 3;
        playPoints[2].namePoint = "Lawn";
        playPoints[2].PosPeople = IPoint(250, 170);
        playPoints[2].arrowPeople = 7;
        talkWithDogPoints.resize(2);
        talkWithDogPoints[0] = {IPoint(100, 100), true, IPoint(130, 100), 1, 5, "Bench"};
        talkWithDogPoints[1] = {IPoint(600, 200), false, IPoint(630, 200), 7, 3, "Gate"};
        Wait(99.0f);
    }
};

} // namespace

TEST_F(ButlerBehaviours, FetchFollowsThePlayPointsArrowAndTheQuestPoint)
{
    gameInfo.SetShowHistory("FirstQuest");
    {
        DogButler b; // no kennel
        b.RunPlayWithDog(true, "");
        EXPECT_EQ(b.actions.size(), 1u);
    }
    hall.states[3] = 1;
    const std::string swingsSide = "(anim PlayPalka(One|Two) x1)";
    struct Case
    {
        bool first;
        const char* name;
        std::vector<std::string> head; // before the swings
        bool side;
        int throwsLeft; // -1: drawn 0 to 2
    };
    const std::vector<Case> cases = {
        {true, "1QuestPoint",
         {"wait 99", "walk 300 160 f3", "wait 1 start:CallDog start:SetBehaviour/PlayWithDog talk:TalkPhrase/PlayPalkaFirst@.*"},
         false, 1},
        {false, "Lawn",
         {"wait 99", "walk 250 170 f7", "anim CallDog x1 start:CallDog",
          "anim TakePalka x1 start:SetBehaviour/PlayWithDog talk:TalkPhrase/PlayPalkaSecond@.*"},
         true, 7},
    };
    for (const Case& c : cases) {
        DogButler b;
        // 7 is outside the drawn range of 0 to 2, so a value the call leaves alone can be told
        // from one it sets.
        b.stickThrowsLeft = 7;
        b.RunPlayWithDog(c.first, c.name);
        std::vector<std::string> want = c.head;
        // Rows after the swings: DropPalka and one wait for side, otherwise DropPalka, a wait,
        // Neytral1 and another wait. The loop fills what lies between with swing rows.
        const std::size_t tail = c.side ? 2 : 4;
        for (std::size_t i = want.size(); i + tail < b.actions.size(); ++i)
            want.push_back(c.side ? swingsSide : "anim PlayPalkaOne x1");
        want.push_back("anim DropPalka x1 start:DropPalka( talk:TalkPhrase/CatchPalka@.*)?");
        if (c.side) {
            want.push_back("wait 30");
        } else {
            want.push_back("wait 7");
            want.push_back("anim Neytral1 x1");
            want.push_back("wait 20");
        }
        expectPlan(b.actions, want, c.name);
        EXPECT_EQ(b.stickThrowsLeft, c.throwsLeft == 7 ? 7 : c.throwsLeft) << c.name;
        EXPECT_EQ(b.playPointIndex, c.side ? 2 : 1) << "the last point of the name";
    }
    // The quest point shows no dream; an unknown name falls back to a random point; quest mode
    // waits one second.
    DogButler quest;
    quest.actions.clear();
    quest.RunPlayWithDog(true, "1QuestPoint");
    EXPECT_TRUE(quest.actions.front().IsWalk()) << "no dream, so no wait before the walk";
    DogButler unknown;
    unknown.mode = 8;
    unknown.RunPlayWithDog(true, "Nowhere");
    EXPECT_EQ(ButlerPlan::row(unknown.actions.back()), "wait 1");
    EXPECT_GE(unknown.stickThrowsLeft, 0);
    EXPECT_LE(unknown.stickThrowsLeft, 2);
}

TEST_F(ButlerBehaviours, FeedingAndTalkingToTheDogNeedTheKennelAndTheirPoints)
{
    {
        DogButler b;
        hall.states[3] = 1; // first quest not shown yet
        EXPECT_FALSE(b.RunFeedDog("Eat"));
        EXPECT_FALSE(b.RunTalkWithDog("", "Hi"));
        EXPECT_EQ(b.actions.size(), 1u);
    }
    gameInfo.SetShowHistory("FirstQuest");
    DogButler b;
    EXPECT_TRUE(b.RunFeedDog("Eat"));
    expectPlan(b.actions,
               {"wait 99", "walk 471 308 f5 start:StartFeedDog end:StartFeedDogSound",
                "anim FeedDog x1 start:SetBehaviour/DogFeed talk:TalkText/Eat@[01]\\..* end:FeedDog",
                "wait [3-6]\\.[0-9]* start:SetBehaviour/None"},
               "feed");
    b.actions.clear();
    EXPECT_TRUE(b.RunTalkWithDog("Bench", "Hi"));
    expectPlan(b.actions,
               {"walk 100 100 f1 end:SetBehaviour/TalkWithDog end:TalkPhrase/CallDog", "anim ToSitting x1 end:TalkWithDog",
                "anim SittingOne x10 talk:TalkText/Hi@[34]\\..*", "rev ToSitting x1 end:ToDogClearAction"},
               "sitting talk");
    EXPECT_EQ(b.actions[1].endMessages.back().message.getVariables().getPoint("posDog"), IPoint(130, 100));
    b.actions.clear();
    EXPECT_TRUE(b.RunTalkWithDog("Gate", ""));
    std::vector<std::string> want = {"walk 600 200 f7 end:SetBehaviour/TalkWithDog end:TalkPhrase/CallDog",
                                     "wait 5 start:TalkWithDog"};
    for (int i = 0; i < 4; ++i)
        want.push_back("(wait 1|anim GladitDog x1)");
    want.push_back("(wait 1|anim GladitDog x1) end:ToDogClearAction");
    expectPlan(b.actions, want, "standing talk");
    b.actions.clear();
    // An unknown name is refused here, while the stick game falls back to a random point.
    EXPECT_FALSE(b.RunTalkWithDog("Kennel", "Hi"));
    EXPECT_TRUE(b.actions.empty());
    EXPECT_EQ(log.count("Velmer hasn't such talk with dog point: Kennel"), 1u);
    b.talkWithDogPoints.clear();
    EXPECT_FALSE(b.RunTalkWithDog("", "Hi"));
    EXPECT_TRUE(b.actions.empty());
}

TEST_F(ButlerBehaviours, TheButterflyIsWatchedFromTheNearestPoint)
{
    Butler b;
    b.Wait(99.0f);
    // The last two points are equally near, 20 across and 10 up or down from (400, 300); the first
    // of them in the list wins.
    b.butterflyPoints = {{IPoint(900, 900), 1}, {IPoint(420, 310), 7}, {IPoint(420, 290), 1}};
    b.PlayButterfly("Look");
    expectPlan(b.actions,
               {"wait 99", "walk 420 310 f7", "anim ToShowButterfly x1 start:CallButterfly end:TalkText/Look",
                "anim ShowButterfly x[5-9] end:ScareButterfly", "rev ToShowButterfly x1"},
               "butterfly");
    // For arrow 7 the butterfly's place is the point moved by 14 in x and 39 in y: (420, 310)
    // gives (434, 349).
    EXPECT_EQ(b.actions[2].startMessages.back().message.getVariables().getPoint("pos"), IPoint(434, 349));
    // All far away: the first point; an arrow other than 1 and 7 is reported and kept.
    b.actions.clear();
    // The second point is nearer but isn't taken. With arrow 3 no offset is added, so the
    // butterfly's place is the point itself.
    b.butterflyPoints = {{IPoint(2000, 2000), 3}, {IPoint(1000, 1000), 1}};
    b.PlayButterfly("");
    EXPECT_EQ(ButlerPlan::row(b.actions[0]), "walk 2000 2000 f3");
    EXPECT_EQ(b.actions[1].startMessages.back().message.getVariables().getPoint("pos"), IPoint(2000, 2000));
    EXPECT_EQ(log.count("Velmer can't watch Butterly in arrow: 3"), 1u);
    b.actions.clear();
    b.butterflyPoints.clear();
    b.PlayButterfly("");
    EXPECT_TRUE(b.actions.empty());
}

TEST_F(ButlerBehaviours, TheGreetingAvoidsTheDogWithoutTheKennel)
{
    Butler b;
    // The second field names who greets. Only Velmer suits a random draw without the kennel; the
    // two points with a dog stand before and after it in the list, so taking the first or the last
    // would fail.
    StayPoint alone{"Porch", "Velmer", "HelloTree", 4, {300, 200, 1}, {0, 0, 0}};
    StayPoint tom{"Garden", "Tom_Dog", "TomTree", 2, {310, 210, 2}, {330, 210, 6}};
    StayPoint both{"Kennel", "Velmer_Dog", "DogTree", 1, {320, 220, 3}, {340, 220, 5}};
    b.stayPoints = {tom, alone, both};
    for (int i = 0; i < 20; ++i)
        b.RunHelloPlayer("");
    ASSERT_EQ(b.actions.size(), 20u);
    for (const CharacterAction& a : b.actions) {
        EXPECT_EQ(ButlerPlan::row(a), "wait 0.5 start:StartHelloPlayer");
        Message hello = a.startMessages.back().message;
        EXPECT_EQ(hello.getVariables().getString("person"), "Velmer");
    }
    VariableSet v = b.actions[0].startMessages.back().message.getVariables();
    EXPECT_EQ(v.getString("tree"), "HelloTree");
    EXPECT_EQ(v.getInt("firstVertex"), 4);
    EXPECT_EQ(v.getPoint("posVelmer"), IPoint(300, 200));
    EXPECT_EQ(v.getInt("arrowVelmer"), 1);

    b.actions.clear();
    b.RunHelloPlayer("Kennel");
    EXPECT_TRUE(b.actions.empty()) << "the dog's greeting needs the kennel";
    b.RunHelloPlayer("Garden");
    ASSERT_EQ(b.actions.size(), 1u) << "a named Tom_Dog point is used";
    b.RunHelloPlayer("Attic");
    EXPECT_EQ(log.count("Velmer hasn't such stay point: Attic"), 1u);
    EXPECT_EQ(b.actions.size(), 1u);

    hall.states[3] = 2;
    b.actions.clear();
    b.RunHelloPlayer("Kennel");
    ASSERT_EQ(b.actions.size(), 1u);
    EXPECT_EQ(b.actions[0].startMessages.back().message.getVariables().getPoint("posDog"), IPoint(340, 220));

    // Only dog points and no kennel: the draws are bounded.
    hall.states[3] = 0;
    b.actions.clear();
    b.stayPoints = {tom, both};
    b.RunHelloPlayer("");
    EXPECT_TRUE(b.actions.empty());
    EXPECT_EQ(log.count("no stay point without the dog found"), 1u);
}

TEST_F(ButlerBehaviours, ThePhoneCallsAndTheTutorialGestures)
{
    {
        Butler b;
        b.RunTalkPhone("Hello");
        EXPECT_TRUE(b.actions.empty()) << "not before the first collector";
    }
    gameInfo.SetShowHistory("Collector1After");
    Butler b;
    b.Wait(99.0f);
    b.RunTalkPhone("");
    // The call's first message goes on the wait that is already queued. Only the first talking row
    // carries s0.5, and the closing TalkText/Empty comes on the last one, before the phone is put
    // down.
    std::vector<std::string> want = {
        "wait 99 start:SetBehaviour/WalkTalkPhone", "walk 443 141 f3",
        "anim ToPhone x1 start:SetBehaviour/TalkPhone start:StartTakePhone end:TalkText",
        "anim PhoneTalk(One|Two|Tree) x1 s0.5"};
    for (std::size_t i = want.size(); i + 2 < b.actions.size(); ++i)
        want.push_back("anim PhoneTalk(One|Two|Tree) x1");
    want.push_back("anim PhoneTalk(One|Two|Tree) x1 end:TalkText/Empty");
    want.push_back("rev ToPhone x1 start:StartDropPhone");
    expectPlan(b.actions, want, "own call");
    // Four rows before, two after and three to six between make 9 to 12, so he talks through five
    // to eight animations.
    EXPECT_GE(b.actions.size(), 9u);
    EXPECT_LE(b.actions.size(), 12u);

    b.actions.clear();
    EXPECT_TRUE(b.RunPhoneDialog());
    EXPECT_EQ(b.behaviourName, "PhoneDialog");
    expectPlan(b.actions,
               {"wait (0\\.[5-9]|1\\.[0-4])[0-9]* start:StartPhoneCall",
                "walk 443 141 f3 talk:TalkText/OnWayToPhone[0-9]@0.5", "anim ToPhone x1 start:StartDialog",
                "anim PhoneTalk(One|Two|Tree) x1 s0.5 end:ContinueTalkPhone"},
               "phone dialogue");

    b.actions.clear();
    b.AddIdleAction(0);
    expectPlan(b.actions, {"wait 1 end:AddTutorialAnim"}, "no gestures");
    // The first step never draws the wave (five actions); later steps never repeat a gesture.
    for (int run = 0; run < 40; ++run) {
        b.actions.clear();
        b.AddIdleAction(1);
        // The wave is told by its length, five actions, so any other gesture must have a different
        // one.
        EXPECT_NE(b.actions.size(), 5u) << ButlerPlan::row(b.actions.front());
        EXPECT_EQ(ButlerPlan::messages("end", b.actions.back().endMessages), " end:AddTutorialAnim");
    }
    b.actions.clear();
    // Thirty steps in one call, where the rule against repeats applies. Only claps are compared:
    // two Hlopaet rows side by side would be the same gesture drawn twice.
    b.AddIdleAction(30);
    std::string previous;
    for (const CharacterAction& a : b.actions)
        if (a.animation == "Hlopaet") {
            EXPECT_NE(previous, "Hlopaet") << "two claps in a row";
            previous = a.animation;
        } else {
            previous = a.animation;
        }
}

TEST_F(ButlerBehaviours, AMapWithHugeHeightsOrPlacesDrawsNoWalkPlaceAndNeverOverflows)
{
    // Every cell stands beyond the int range once its height is added: none is a place to walk to.
    for (const char* cell : {"y=\"2147483000\" h=\"2147483000\"", "y=\"-2147483648\" h=\"-5\""}) {
        // Built by hand because y and h have to leave the int range when added: 2147483000 twice
        // is 4294966000, above 2147483647, and -2147483648 with -5 falls below the smallest int.
        // In C++ such a signed overflow is undefined, so the sum can't simply be taken in int.
        std::string text = "<root>";
        for (int r = 0; r < 95; ++r) {
            text += "<Line>";
            for (int c = 0; c < 95; ++c)
                text += "<Elem x=\"" + std::to_string(c * 9) + "\" " + cell + " t=\"1\"/>";
            text += "</Line>";
        }
        PathMap::garden().Parse(text + "</root>", "test map");
        PathMap::garden().loaded = true;
        Butler b;
        b.RunRandomWalking(1, "");
        EXPECT_TRUE(b.actions.empty()) << cell;
    }
}

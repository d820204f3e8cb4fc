// The butler's behaviours as plans: each builder's queue compared row by row with a table of
// patterns, on seeded draws and a faked estate (purchases, rain, story entries, the chair's state).
#include <gtest/gtest.h>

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
#include "math/Random.h"

namespace {

using ButlerPlan::expectPlan;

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

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log{folder.path() / "log.htm"};
    EstateHall hall;
};

// The butler with an empty queue, standing at a place.
struct Butler : LittlePeople
{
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
        for (std::size_t i = 2; i + 1 < b.actions.size(); ++i)
            want.push_back("anim Drums(One|Two|Tree) x1 start:StartSoundDrums#[123]");
        want.push_back("anim Drums(One|Two|Tree) x1 start:StartSoundDrums#[123] talk:TalkText/Beat@.* end:StandDrums");
        expectPlan(b.actions, want, "drums");
        EXPECT_GE(b.actions.size(), 6u);
        EXPECT_LE(b.actions.size(), 8u);
    }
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
    for (int run = 0; run < 40; ++run)
        b.RunDrums("");
    std::string previous;
    for (const CharacterAction& a : b.actions) {
        if (a.kind != CharacterAction::ActionPlayAnimation)
            continue;
        if (a.animation != "DrumsOne")
            EXPECT_NE(a.animation, previous);
        previous = a.animation;
    }
}

TEST_F(ButlerBehaviours, RandomWalksKeepTheirDistancePauseAndPlaces)
{
    loadMap(PathMap::garden(), 95, [](int, int) { return 0; });
    Butler b;
    EXPECT_TRUE(b.RunRandomWalking(0, "Walk"));
    EXPECT_TRUE(b.actions.empty());
    EXPECT_TRUE(b.RunRandomWalking(30, ""));
    ASSERT_EQ(b.actions.size(), 30u);
    for (const CharacterAction& a : b.actions) {
        ASSERT_TRUE(a.IsWalk()) << "an empty phrase queues no pause";
        const float dx = a.target.x - 400.0f, dy = a.target.y - 300.0f;
        EXPECT_GT(dx * dx + dy * dy, 10000.0f) << "from where he stood, not from the last target";
        EXPECT_TRUE(a.target.x >= 30 && a.target.x <= 780 && a.target.y >= 50 && a.target.y <= 520);
        EXPECT_FALSE(a.target.x >= 636 && a.target.x <= 706 && a.target.y >= 286 && a.target.y <= 316);
        EXPECT_EQ(ButlerPlan::row(a).find("start:SetBehaviour/RandomWalking") != std::string::npos, true);
    }
    // With a phrase, a pause follows a walk exactly when the draw is 3.0 or more.
    b.actions.clear();
    b.RunRandomWalking(40, "Walk");
    int pauses = 0;
    for (const CharacterAction& a : b.actions)
        if (!a.IsWalk()) {
            ++pauses;
            EXPECT_GE(a.time, 3.0f);
            EXPECT_NE(ButlerPlan::row(a).find("start:TalkPhrase/Walk"), std::string::npos);
        }
    EXPECT_GT(pauses, 10);
    EXPECT_LT(pauses, 40);
}

TEST_F(ButlerBehaviours, InTheHallACellAtAStepIsRefusedButInTheGardenTaken)
{
    // Only one flat cell region: the hall refuses every cell next to a height change.
    const auto stepped = [](int r, int c) { return (r + c) % 2 ? 5 : 0; };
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
    Butler b;
    b.PutInHouse(4.0f);
    EXPECT_FLOAT_EQ(b.x, 512.0f);
    EXPECT_FLOAT_EQ(b.y, 722.0f);
    expectPlan(b.actions, {"wait 3.5 start:LightOnWindow", "wait 0.5 start:LightOffWindow"}, "house");
}

TEST_F(ButlerBehaviours, StateWordsAndTheEmptyAnswer)
{
    Butler b;
    EXPECT_EQ(b.GetState(), "None");
    b.behaviourName = "RockingChair";
    EXPECT_EQ(b.GetState(), "RockingChair");
    b.drumsSound = 4;
    EXPECT_EQ(b.GetState(), "Piano");
    b.dialogState = 1;
    EXPECT_EQ(b.GetState(), "Dialog");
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

    b.x = 0.0f;
    b.y = 0.0f;
    EXPECT_EQ(b.NearestPointIndex({}), 0);
    EXPECT_EQ(b.NearestPointIndex({{50, 0, 1}, {3163, 0, 2}, {0, 50, 3}, {10, 0, 4}}), 3);
    EXPECT_EQ(b.NearestPointIndex({{3163, 0, 1}, {0, 3163, 1}}), 0);
    EXPECT_EQ(b.NearestPointIndex({{3163, 0, 1}, {0, 20, 1}, {20, 0, 1}}), 1);
    EXPECT_EQ(log.count("No eny point with arrow"), 2u);
}

// The butler's idle choice as one table (current pose, played backwards or not, time left, what he
// holds, the long idle's flag) and his putting down of the umbrella, the broom and other objects.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Characters/LittlePeople.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/ButlerPlan.h"
#include "Support/FakeAnimation.h"
#include "Support/FileTestSupport.h"
#include "math/Random.h"

namespace {

// Each test starts from seed 5, so the random picks among poses repeat from run to run. The log
// goes to a temporary folder that belongs to the test, so a count of its lines starts from
// nothing.
class ButlerIdle : public ::testing::Test
{
protected:
    ButlerIdle() { math::srand(5); }
    ~ButlerIdle() override { ScriptCharacters::reset(); }

    // A butler facing direction 1 who has every pose the table names.
    static void givePoses(LittlePeople& b)
    {
        // Poses the constructor may have set up are dropped first, so the choice can fall on
        // nothing but the names given here.
        b.animations.clear();
        for (const char* base :
             {"Neytral", "ToNeytralOne", "NeytralOne", "ToNeytralTwo", "NeytralTwo", "ToKreslo", "Kreslo", "ToBook",
              "Book", "ToPhone", "PhoneTalkOne", "PhoneTalkTwo", "PhoneTalkTree", "ToBroom", "Broom", "StayWithBroom",
              "StayWithZont", "WatchWithZont", "TalkOne", "TalkTwo", "TalkTree", "ToSitting", "SittingOne",
              "SittingTwo", "DrumsOne", "DrumsTwo", "DrumsTree", "Piano"})
            b.animations[std::string(base) + "1"] = std::make_shared<FakeAnimation>(1.0f);
        // Two poses also exist facing direction 3, for the table rows that start from them while
        // he himself faces 1.
        for (const char* whole : {"Kreslo3", "ToBook3"})
            b.animations[whole] = std::make_shared<FakeAnimation>(1.0f);
        b.standDirection = 1;
        b.mirrored = false;
    }

    filetest::TempWorkingFolder folder;
    // The log takes its path from the folder, so the folder has to stay declared above it: members
    // are built in this order and destroyed in reverse.
    filetest::LogCapture log{folder.path() / "log.htm"};
};

// The chosen base name (the direction digit taken off), with "<" when it plays backwards.
std::string chosen(const LittlePeople& b)
{
    std::string name = b.currentAnimation;
    // One digit comes off, so NeytralOne1 becomes NeytralOne and ToNeytralOne1 played backwards
    // becomes ToNeytralOne<. The facing is lost here: Kreslo1 and Kreslo3 both read Kreslo.
    if (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    return name + (b.playReversed ? "<" : "");
}

} // namespace

TEST_F(ButlerIdle, TheIdleChoiceFollowsThePoseTheTimeAndTheObjectInHand)
{
    // From plain standing, 8 seconds left allow any of these three, while 7 seconds give Neytral
    // alone.
    const std::string longIdle = "(Neytral|ToNeytralOne|ToNeytralTwo)";
    struct Case
    {
        const char* current;
        bool reversed;
        float timeLeft;
        const char* held;
        bool sequenceActive;
        std::string want; // a pattern of chosen()
    };
    // A transition played forwards leads into its pose and played backwards leads out: ToKreslo1
    // gives Kreslo, or Neytral when reversed. The rows with the digit 3 differ: ToBook3 backwards
    // with 20 seconds left still gives Book, where ToBook1 backwards with 3 seconds gives Neytral.
    const std::vector<Case> cases = {
        {"Neytral1", false, 8.0f, "", false, longIdle},
        {"Neytral1", false, 7.0f, "", false, "Neytral"},
        {"ToKreslo1", false, 7.0f, "", false, "Kreslo"},
        {"ToKreslo1", true, 7.0f, "", false, "Neytral"},
        {"ToKreslo1", false, 8.0f, "", false, longIdle},
        {"Kreslo3", false, 8.0f, "", false, "Kreslo"},
        {"Kreslo1", false, 7.0f, "", false, "Neytral"},
        {"ToBook3", true, 20.0f, "", false, "Book"},
        {"ToBook1", false, 3.0f, "", false, "Book"},
        {"ToBook1", true, 3.0f, "", false, "Neytral"},
        {"ToPhone1", false, 2.0f, "", false, "PhoneTalkOne"},
        {"PhoneTalkTwo1", false, 30.0f, "", false, "PhoneTalk(One|Two|Tree)"},
        {"ToSitting1", false, 2.0f, "", false, "Sitting(One|Two)"},
        {"DrumsTwo1", false, 2.0f, "", false, "Drums(One|Two|Tree)"},
        {"NeytralOne1", false, 0.5f, "", true, "ToNeytralOne<"},
        {"NeytralOne1", true, 0.5f, "", false, "NeytralOne"},
        {"NeytralTwo1", false, 3.0f, "", true, "NeytralTwo"},
        {"ToBroom1", false, 2.0f, "Broom", false, "Broom"},
        {"ToBroom1", true, 2.0f, "Broom", false, "StayWithBroom"},
        {"Neytral1", false, 9.0f, "Broom", false, "StayWithBroom"},
        {"Neytral1", false, 9.0f, "Zont", false, "(StayWithZont|WatchWithZont)"},
        {"Neytral1", false, 2.0f, "Box", false, "Neytral"},
        {"Unknown9", false, 2.0f, "", false, "Neytral"},
    };
    for (const Case& c : cases) {
        // A new butler for each row keeps the flag, the pose and the object of one row out of the
        // next.
        LittlePeople b("LittlePeople", true);
        givePoses(b);
        b.lastPhoneTalkIndex = 2;
        b.currentAnimation = c.current;
        b.playReversed = c.reversed;
        b.heldObject = c.held;
        b.idleSequenceActive = c.sequenceActive;
        // Both values start away from what is expected, so the checks below show that the choice
        // itself sets the mode back to 0 and the time scale back to 1.
        b.moveMode = 1;
        b.stayTimeScale = 3.0f;
        b.ChooseIdleAnimation(c.timeLeft);
        const std::string label = std::string(c.current) + (c.reversed ? " backwards" : "") + " t " +
                                  std::to_string(c.timeLeft) + " held " + c.held;
        // The pattern has to cover the whole name: Neytral accepts neither NeytralOne nor
        // Neytral<, so the direction of play is checked too.
        EXPECT_TRUE(std::regex_match(chosen(b), std::regex(c.want))) << label << ": " << chosen(b);
        EXPECT_EQ(b.moveMode, 0) << label;
        EXPECT_FLOAT_EQ(b.stayTimeScale, 1.0f) << label;
        // Leaving the long idle, with ToNeytralOne played backwards, also has to lower its flag,
        // or he would go on leaving it.
        if (std::string(c.current) == "NeytralOne1" && c.sequenceActive) {
            EXPECT_FALSE(b.idleSequenceActive) << label;
        }
    }
    // The row with the Box falls back to Neytral and logs this line exactly once.
    EXPECT_EQ(log.count("Velmer can not idle with such object in hand:Box"), 1u);
}

TEST_F(ButlerIdle, ThePendingIdleSequenceComesFirstAndRareChoicesKeepTheirOdds)
{
    LittlePeople b("LittlePeople", true);
    givePoses(b);
    b.heldObject = "Zont";
    // With the umbrella in hand the choice would be one of its two poses, so getting these two
    // names shows that the pending list wins. Each call takes one entry from the front, with its
    // own direction of play.
    b.idleSequence = {{"NeytralTwo", false}, {"ToNeytralTwo", true}};
    b.ChooseIdleAnimation(0.2f);
    EXPECT_EQ(chosen(b), "NeytralTwo");
    b.ChooseIdleAnimation(0.2f);
    EXPECT_EQ(chosen(b), "ToNeytralTwo<");
    EXPECT_TRUE(b.idleSequence.empty());

    int watches = 0, plainPhone = 0;
    for (int i = 0; i < 400; ++i) {
        b.ChooseIdleAnimation(2.0f);
        watches += chosen(b) == "WatchWithZont";
    }
    b.heldObject.clear();
    // The pose is put back before each draw, so all 400 draws start from PhoneTalkOne and the odds
    // don't shift with the previous result.
    for (int i = 0; i < 400; ++i) {
        b.currentAnimation = "PhoneTalkOne1";
        b.ChooseIdleAnimation(2.0f);
        plainPhone += chosen(b) == "PhoneTalkOne";
    }
    // The centres are one in four for the watching pose (100 of 400) and four in five for
    // PhoneTalkOne (320 of 400). The margins are about four and five standard deviations wide.
    EXPECT_NEAR(watches, 100, 35);
    EXPECT_NEAR(plainPhone, 320, 40);
}

TEST_F(ButlerIdle, PuttingDownTheUmbrellaTheBroomAndOtherObjects)
{
    // Several seeds run the same checks, because the pause after a drop may or may not be queued.
    for (int seed = 1; seed <= 6; ++seed) {
        math::srand(static_cast<unsigned>(seed));
        LittlePeople b("LittlePeople", true);
        b.x = 400.0f;
        b.y = 300.0f;
        b.actions.clear();
        // He stands at 400,300. The plan below goes to 500,300, which is 100 away against about
        // 361 for 100,100, and of the two entries there it takes the facing listed first, 6.
        b.broomDropPoints["RandomPoint"] = {{100, 100, 1}, {500, 300, 6}, {500, 300, 2}};
        b.broomDropPoints["Porch"] = {{300, 200, 3}};
        // Matches a wait from 0.5 up to just under 2 seconds.
        const std::string pause = "(wait (0\\.[5-9]|1\\.)[0-9]*)?";

        b.AddDropActionInPoint("Zont", "RandomPoint", 1.0f);
        // The umbrella is closed where he stands: no walk is queued although a point was named.
        ButlerPlan::expectPlan(b.actions, {"rev ToZont x1 end:DropSimpleObject/Zont"}, "umbrella");

        b.actions.clear();
        b.AddDropActionInPoint("Broom", "RandomPoint", 2.0f);
        std::vector<std::string> want = {"walk 500 300 f6 start:ChangeDropPos/Broom", "rev TakeBroom6 x1 end:DropObject/Broom"};
        // A third action can only be the pause, so its pattern joins the list when there is one.
        if (b.actions.size() == 3)
            want.push_back(pause);
        ButlerPlan::expectPlan(b.actions, want, "broom");
        Message drop = b.actions[1].endMessages.back().message;
        EXPECT_EQ(drop.getVariables().getPoint("pos"), IPoint(500, 300));
        // The broom lies 135 left of and 108 above the place he stands on: 365,192 for 500,300.
        EXPECT_EQ(drop.getVariables().getPoint("posObj"), IPoint(500 - 135, 300 - 108));
        EXPECT_FLOAT_EQ(b.actions[0].speed, 2.0f);

        b.actions.clear();
        b.AddDropActionInPoint("Broom", "Porch", 1.0f);
        EXPECT_EQ(ButlerPlan::row(b.actions[0]), "walk 300 200 f3");

        b.actions.clear();
        // The drop of an object without an animation of its own hangs on the end of the action
        // already queued last, so the wait must be there first.
        b.Wait(99.0f);
        b.AddDropActionInPoint("Box", "RandomPoint", 1.0f);
        want = {"wait 99 end:DropObject/Box"};
        if (b.actions.size() == 2)
            want.push_back(pause);
        ButlerPlan::expectPlan(b.actions, want, "other object");
        drop = b.actions[0].endMessages.back().message;
        // For the Box the points of RandomPoint are not used: the message carries -500,0 and
        // facing 1 instead.
        EXPECT_EQ(drop.getVariables().getPoint("pos"), IPoint(-500, 0));
        EXPECT_EQ(drop.getVariables().getInt("arrow"), 1);
    }
    EXPECT_GE(log.count("Velmer hasn't Such Object: Box"), 1u);
}

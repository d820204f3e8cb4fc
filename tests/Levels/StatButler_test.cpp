// The statistics butler as the statistics screen's state machine: his entrance and the panel's
// start, what a press does while the panel rolls and after it, his reactions to the rows, the idle
// actions, the "Wow" after a good level, where he looks, and a butler without his pictures.
#include "Levels/LevelMoney.h"
#include "Levels/StatButler.h"
#include "Levels/StatPanel.h"
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const char* const kButlerStatistics = R"(<Statistics>
  <Number name="SellMoney" pause="1.5" pauseRelax="1.5" timeScale="1.5"><Pos x="60" y="170"/></Number>
  <Number name="FoundMoney" pause="2.3" pauseRelax="2.3" timeScale="1.5"><Pos x="60" y="130"/></Number>
  <Number name="TimeBonus" pause="3.1" pauseRelax="3.1" timeScale="1.5"><Pos x="60" y="90"/></Number>
  <Number name="TotalMoney" pause="4.2" pauseRelax="3.4" timeScale="1.2"><Pos x="60" y="30"/></Number>
</Statistics>)";

// The butler keeps a pointer to the panel and the panel one to money. The sheet is written before
// the panel is made because the panel reads its rows when constructed.
class Butler : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        filetest::writeFile(StatPanel::kFile, kButlerStatistics);
        panel = std::make_unique<StatPanel>(nullptr);
        panel->setLevelMoney(&money);
        butler = std::make_unique<StatButler>();
        butler->setPanel(panel.get());
        butler->reset();
    }
    void TearDown() override
    {
        for (const char* name : {"LevelNumber", "Cash", "MoneyInLevel"})
            gameInfo.setLocalInt(name, 0);
        // This destroys the butler, unlike butler->reset(), which puts him back to his start. He
        // goes before the panel he points to.
        butler.reset();
        panel.reset();
        leveltest::LevelTest::TearDown();
    }
    // As the level screen runs its statistics state: the butler, then the panel.
    void run(float seconds, float dt = 0.02f)
    {
        // Stopping half a step early keeps the rounding of the summed floats from adding a step:
        // 1.42 s at 0.02 s is 71 steps. The butler goes first, so a panel he starts is updated in
        // the same step.
        for (float t = 0.0f; t < seconds - dt / 2.0f; t += dt)
        {
            butler->update(dt);
            panel->update(dt);
        }
    }
    // A press in the statistics state.
    void press()
    {
        butler->click();
        butler->skip();
    }
    // The butler in, the panel started.
    void seated()
    {
        // The entrance takes 1.44 s, so 1.46 s is just past it and the panel has run for less than
        // 0.05 s. A failed ASSERT here returns only from this helper, not from the test.
        butler->appear();
        run(1.46f);
        ASSERT_EQ(butler->getState(), StatButler::kPanel);
    }

    LevelMoney money;
    std::unique_ptr<StatPanel> panel;
    std::unique_ptr<StatButler> butler;
};

TEST_F(Butler, AppearsIn144SecondsThenStartsThePanel)
{
    money.addSellMoney(40);
    butler->appear();
    EXPECT_EQ(sounds.samples, (std::vector<std::string> {"ButlerAppear"}));
    EXPECT_EQ(butler->getState(), StatButler::kAppearing);
    run(1.42f);
    EXPECT_EQ(butler->getState(), StatButler::kAppearing);
    EXPECT_FALSE(panel->isRunning());
    run(0.04f);
    EXPECT_EQ(butler->getState(), StatButler::kPanel);
    EXPECT_TRUE(panel->isRunning());
    EXPECT_TRUE(panel->isTallied());
    EXPECT_LT(panel->getElapsed(), 0.05f);
    EXPECT_EQ(butler->getStep(), 0);

    // His reactions follow the rows, and are over with the total.
    run(panel->getTotalTime() + 1.2f);
    // The check falls before the panel's full length has passed, so the reactions are shown to end
    // by themselves and not because the panel ran out.
    EXPECT_LT(butler->getTime(), panel->getLength());
    EXPECT_EQ(butler->getStep(), 7);
    EXPECT_EQ(butler->faceSequence(4).getCurrent(), 2) << "back to the resting mouth";
}

TEST_F(Butler, APressDoesNothingFirstThenShowsAllThenLetsHimLeave)
{
    seated();
    // Counted from the panel's start this is still under 0.7 s, and the 0.2 s further down take it
    // past that. The three presses thus meet the panel too early, rolling, and fully shown.
    run(0.6f);
    press();
    EXPECT_LT(panel->getElapsed(), 1.0f) << "a press in the first 0.7 s does nothing";
    EXPECT_EQ(butler->getState(), StatButler::kPanel);

    run(0.2f);
    press();
    EXPECT_GE(panel->getElapsed(), panel->getLength()) << "the whole panel shows";
    EXPECT_EQ(butler->getState(), StatButler::kPanel);
    const float shown = panel->getElapsed();
    panel->showAll();
    EXPECT_FLOAT_EQ(panel->getElapsed(), shown) << "a second showAll does nothing";

    press();
    EXPECT_EQ(butler->getState(), StatButler::kLeaving);
    run(1.42f);
    EXPECT_EQ(butler->getState(), StatButler::kLeaving);
    run(0.04f);
    EXPECT_EQ(butler->getState(), StatButler::kGone);
}

TEST_F(Butler, APressAfterThePanelsSevenSecondsStartsTheLeave)
{
    seated();
    // Nobody skips here: the panel reaches its length by time alone. click() by itself at about
    // 6.9 s must not start the leave, and 0.2 s later the 7 s are over.
    run(6.9f);
    butler->click();
    EXPECT_EQ(butler->getState(), StatButler::kPanel);
    run(0.2f);
    press();
    EXPECT_EQ(butler->getState(), StatButler::kLeaving);
}

TEST_F(Butler, APressWhileHeSlidesInEndsHisEntranceAtTheNextFrame)
{
    butler->appear();
    run(0.3f);
    press();
    // The press only marks the entrance as ended; the panel starts in the butler's next update,
    // not inside the press.
    EXPECT_FALSE(panel->isRunning());
    run(0.02f);
    EXPECT_EQ(butler->getState(), StatButler::kPanel);
    EXPECT_TRUE(panel->isRunning());
}

TEST_F(Butler, IdleActionsNeverRepeat)
{
    for (unsigned seed : {1u, 7u, 42u})
    {
        math::srand(seed);
        butler->reset();
        panel->reset();
        seated();
        std::vector<int> actions;
        bool wasBusy = false;
        for (int i = 0; i < 4000; ++i)
        {
            // One step per call, 4000 of them, makes 200 s for each seed. An action is noted only
            // when busy turns from false to true, so a long action is counted once and two equal
            // neighbours mean a real repeat.
            run(0.05f, 0.05f);
            if (butler->isBusy() && !wasBusy)
                actions.push_back(butler->getAction());
            wasBusy = butler->isBusy();
        }
        ASSERT_GT(actions.size(), 15u);
        for (std::size_t i = 1; i < actions.size(); ++i)
            EXPECT_NE(actions[i], actions[i - 1]) << "seed " << seed << ", action " << i;
        EXPECT_GT(std::set<int>(actions.begin(), actions.end()).size(), 4u);
    }
}

TEST_F(Butler, AGoodLevelGetsWowOneToThree)
{
    std::set<std::string> said;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        // Every round tallies again and adds the hint money to the same object, so money is
        // emptied and the panel reset first. Five hints are above the three a great result needs.
        money.clear();
        gameInfo.setLocalInt("HintsCount", 5);
        panel->reset();
        butler->reset();
        math::srand(seed);
        sounds.samples.clear();
        seated();
        ASSERT_TRUE(panel->getGreatResult());
        run(panel->getTotalTime() + 0.1f, 0.05f);
        for (const std::string& sample : sounds.samples)
            if (sample.rfind("Wow", 0) == 0)
                said.insert(sample);
    }
    // Comparing the whole set checks two things: each of the three sounds turns up within 60
    // seeds, and no other sample starting with "Wow" is played.
    EXPECT_EQ(said, (std::set<std::string> {"Wow1", "Wow2", "Wow3"}));
}

TEST_F(Butler, HeLooksTowardThePointAndTiltsAtMost12Degrees)
{
    struct Case
    {
        IPoint at;
        float tilt;
        FPoint offset;
    };
    // The head's centre is (694, 462).
    for (const Case& c : {Case {{794, 462}, 0.0f, {3.0f, 0.0f}}, Case {{594, 462}, 0.0f, {-3.0f, 0.0f}},
                          Case {{794, 562}, 7.5f, {2.1213f, 2.1213f}}, Case {{594, 562}, -7.5f, {-2.1213f, 2.1213f}},
                          Case {{694, 562}, 12.0f, {0.0f, 3.0f}}, Case {{704, 462}, 0.0f, {0.75f, 0.0f}}})
    {
        // The eyes move at most 3 towards the point: 100 to the side gives the full 3, 10 gives
        // 0.75, and a diagonal splits it into 2.1213 each way. The tilt is 7.5 at 45 degrees;
        // straight along y the same rate would give 15, and it is cut to 12. Points on the left
        // mirror the sign.
        butler->lookAt(c.at);
        EXPECT_NEAR(butler->getTiltTarget(), c.tilt, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(butler->getLookOffset().x, c.offset.x, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(butler->getLookOffset().y, c.offset.y, 1e-3f) << c.at.x << "," << c.at.y;
    }
    butler->lookAt(IPoint(694, 562));
    // The centre gives no direction to turn to, so the tilt of 12 from the call before must
    // remain.
    butler->lookAt(IPoint(694, 462));
    EXPECT_NEAR(butler->getTiltTarget(), 12.0f, 1e-3f) << "the centre itself changes nothing";
}

TEST_F(Butler, WithoutHisPicturesHeSaysSoOnceDrawsOnlyTheVeilAndStillLeaves)
{
    // Both messages are already in the log here, since the fixture's SetUp made and reset the
    // butler. The count of 1 shows that each is given once.
    EXPECT_EQ(log.count("pictures \"StatButlerAppear\" are missing"), 1u);
    EXPECT_EQ(log.count("pictures \"StatButlerFace\" are missing"), 1u);
    seated();
    device.clearCalls();
    butler->draw();
    int quads = 0;
    for (const Render::RecordedCall& call : device.calls())
        quads += call.name.rfind("DrawQuad", 0) == 0;
    EXPECT_EQ(quads, 1) << "the veil only";
    // The full length is waited out so that a single press starts the leave, and 1.5 s then covers
    // the 1.44 s he needs to go.
    run(StatPanel::kLength);
    press();
    run(1.5f);
    EXPECT_EQ(butler->getState(), StatButler::kGone);
}

} // namespace

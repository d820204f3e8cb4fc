// The progress bar's value and drawing, and the game-speed widget under Ctrl and the wheel.
#include "GUI/Controls/ProgressBar.h"
#include "GUI/Controls/TimeFactorWidget.h"
#include "GUI/TimeFactor.h"
#include "Platform/Events.h"
#include "Support/WidgetTestSupport.h"

using widgettest::declareTexture;
using widgettest::make;

namespace {

// The game-speed factor is static state behind GUI::TimeFactor, so it outlives each test. The
// fixture resets it both before and after, so that a factor left at 0.2 by the wheel test cannot
// reach whatever runs next.
class ProgressTimeFactorTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        declareTexture("pb_front", 100, 20);
        GUI::TimeFactor::reset();
    }
    void TearDown() override
    {
        GUI::TimeFactor::reset();
        WidgetFixture::TearDown();
    }

    // The scale argument is pasted in as further attributes of the scale element, so an empty
    // string gives a bar without a speed, which takes new values at once.
    std::unique_ptr<GUI::ProgressBar> bar(const std::string& scale)
    {
        return make<GUI::ProgressBar>("<ProgressBar name='p'><texture front='pb_front'/><scale from='10' to='90' " + scale
                                      + "/></ProgressBar>");
    }
};

TEST_F(ProgressTimeFactorTest, SetProgressClampsAboveAndDrawsBelowZeroAsEmpty)
{
    auto p = bar("");
    struct Case
    {
        std::string percent;
        float target;
    };
    // Percent text becomes a fraction: 150 is cut to 1, but -20 is stored as -0.2, and text that
    // is no number counts as 0.
    const Case cases[] = {{"150", 1.0f}, {"-20", -0.2f}, {"45", 0.45f}, {"abc", 0.0f}};
    for (const Case& c : cases)
    {
        p->AcceptMessage(Message("SetProgress", c.percent));
        EXPECT_FLOAT_EQ(p->getTarget(), c.target) << c.percent;
        EXPECT_FLOAT_EQ(p->getShown(), c.target) << "no speed: at once";
    }
    // The loop ended on "abc", so the negative value has to be set again before drawing.
    p->AcceptMessage(Message("SetProgress", "-20"));
    device.clearCalls();
    p->Draw(); // drawn as 0: the reveal stops at the left cap
    EXPECT_FALSE(device.calls().empty());
}

TEST_F(ProgressTimeFactorTest, SpeedMovesTheBarAndANewValueCompletesTheRunningChange)
{
    auto p = bar("speed='0.5' position='0'");
    p->AcceptMessage(Message("SetProgress", "100"));
    // Ten updates of 0.1 s at 0.5 per second take the bar from 0 to 0.5, halfway to its target.
    for (int i = 0; i < 10; ++i)
        p->Update(0.1f);
    EXPECT_NEAR(p->getShown(), 0.5f, 1e-4f);
    p->AcceptMessage(Message("SetProgress", "20")); // jumps to 1 first, then moves down
    EXPECT_FLOAT_EQ(p->getShown(), 1.0f);
    // Three seconds at 0.5 per second would cover 1.5, while only 0.8 separates 1 from 0.2, so an
    // exact match shows that the bar stops there.
    for (int i = 0; i < 30; ++i)
        p->Update(0.1f);
    EXPECT_FLOAT_EQ(p->getShown(), 0.2f); // never passes the target
}

TEST_F(ProgressTimeFactorTest, CtrlWheelChangesTheGameSpeedWithinItsLimits)
{
    auto w = make<GUI::TimeFactorWidget>("<TimeFactorWidget name='speed'><position x='10' y='20'/>"
                                         "<textFormat value=''/></TimeFactorWidget>");
    EXPECT_EQ(w->getRect(), IRect(0, 0, 0, 0)); // the common "position" is not read
    w->MouseWheel(1);
    EXPECT_FLOAT_EQ(GUI::TimeFactor::GetFactor(), 1.0f) << "no Ctrl, no change";
    EXPECT_EQ(w->getPhase(), 0);

    Platform::setControlHeld(true);
    struct Case
    {
        int steps;
        int times;
        float factor;
        std::string text;
    };
    // The cases build on each other, since the factor carries over: 1 to 3, up to 100, down to
    // 0.1, then 0.2 from a single call with 3 steps. Reordering them changes the expected values.
    const Case cases[] = {{1, 1, 3.0f, "Speed: 3.0 x"}, {1, 10, 100.0f, "Speed: 100.0 x"},
                          {-1, 20, 0.1f, "Speed: 0.1 x"}, {3, 1, 0.2f, "Speed: 0.2 x"}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < c.times; ++i)
            w->MouseWheel(c.steps);
        EXPECT_FLOAT_EQ(GUI::TimeFactor::GetFactor(), c.factor);
        ASSERT_NE(w->getSpeedText(), nullptr);
        EXPECT_EQ(const_cast<TText*>(w->getSpeedText())->getText(), c.text);
        EXPECT_EQ(w->getPhase(), 1);
    }
    Platform::setControlHeld(false);

    // At factor 0.2 the text still shows for 1.5 real seconds (update times carry the factor).
    for (int i = 0; i < 14; ++i)
        w->Update(0.1f * 0.2f);
    // 14 updates of 0.1 real seconds make 1.4, still short of 1.5; the next 0.2 brings 1.6 and
    // starts phase 2.
    EXPECT_EQ(w->getPhase(), 1);
    w->Update(0.2f * 0.2f);
    EXPECT_EQ(w->getPhase(), 2);
    w->Update(0.15f * 0.2f);
    EXPECT_EQ(w->getPhase(), 0);
}

} // namespace

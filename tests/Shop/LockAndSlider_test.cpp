// The design row's padlock (its pushes, the longest step and its return to rest) and the design
// row's slider (its sixteen stops, the drag, the snap on release, the scroll shift and a slider
// without its track).
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Shop/DesignSlider.h"
#include "Shop/Lock.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives both widgets textures of known size and builds the slider from XML written in place, so
// the expected positions below can be worked out by hand. Lock and slider share the fixture but no
// state, because each test makes its own objects.
class DesignLockAndSlider : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        widgettest::declareTexture("DesignLock", 44, 50);
        widgettest::declareTexture("DesignLock2", 12, 14);
        widgettest::declareTexture("slider_thumb", 20, 10);
        widgettest::declareTexture("slider_line", 440, 10);
    }

    // Builds a slider of 16 stops travelling from x 77 to 495. With withLine false the track's
    // element is left out and only the thumb is described.
    std::unique_ptr<DesignSlider> slider(bool withLine = true)
    {
        const std::string thumb = "<Begunok name='Begunok'><state normal='slider_thumb' active='slider_thumb' "
                                  "pressed='slider_thumb'/><position x='0' y='0'/></Begunok>";
        // The track is 440 wide and placed at 67, so it reaches 507 and covers the whole travel
        // with some room at both ends.
        const std::string line = "<Line name='Line'><state normal='slider_line' active='slider_line' "
                                 "pressed='slider_line'/><position x='67' y='0'/></Line>";
        // The document dies when this helper returns, so the slider has to take what it needs from
        // the elements while it is constructed.
        Xml::TiXmlDocument document;
        document.Parse(("<Begunok>" + thumb + (withLine ? line : "") + "</Begunok>").c_str());
        return std::make_unique<DesignSlider>(document.RootElement(), nullptr, IPoint(77, -2), IPoint(495, 20), 16);
    }
};

} // namespace

TEST_F(DesignLockAndSlider, APushIsIgnoredWhileTheLockSwingsFastAndTheSpeedStopsAtSeven)
{
    Lock lock;
    lock.Init();
    lock.Push(6.0f);
    EXPECT_FLOAT_EQ(lock.GetSpeed(), 6.0f);
    // At speed 6 a second push is dropped whole: the speed neither doubles nor rises to the limit
    // of 7.
    lock.Push(6.0f);
    EXPECT_FLOAT_EQ(lock.GetSpeed(), 6.0f);

    Lock fast;
    fast.Init();
    fast.Push(3.9f);
    // At 3.9 the lock still accepts a push; 3.9 + 3.5 would be 7.4, which is cut to 7. The
    // negative pair checks the same limit in the other direction.
    fast.Push(3.5f);
    EXPECT_FLOAT_EQ(fast.GetSpeed(), 7.0f);
    Lock backwards;
    backwards.Init();
    backwards.Push(-3.9f);
    backwards.Push(-3.5f);
    EXPECT_FLOAT_EQ(backwards.GetSpeed(), -7.0f);
}

TEST_F(DesignLockAndSlider, ALongFrameStepsAFifthOfASecondAndTheLockComesToRestAtZero)
{
    Lock longFrame, fifth;
    for (Lock* lock : {&longFrame, &fifth}) {
        lock->Init();
        lock->Push(6.0f);
    }
    // Half a second must give the same angle and speed as 0.2 s, so a stalled frame cannot throw
    // the lock further than the longest step.
    longFrame.Update(0.5f);
    fifth.Update(0.2f);
    EXPECT_FLOAT_EQ(longFrame.GetAngle(), 48.0f);
    EXPECT_FLOAT_EQ(longFrame.GetAngle(), fifth.GetAngle());
    EXPECT_FLOAT_EQ(longFrame.GetSpeed(), fifth.GetSpeed());

    Lock swinging;
    swinging.Init();
    swinging.Push(-6.0f);
    float widest = 0.0f;
    // Ten seconds at 60 frames a second. The widest angle proves that the lock really swung, since
    // one that never moved would also end at zero.
    for (int frame = 0; frame < 600; ++frame) {
        swinging.Update(1.0f / 60.0f);
        widest = std::max(widest, std::fabs(swinging.GetAngle()));
    }
    EXPECT_GT(widest, 10.0f);
    // Compared exactly, not nearly: the lock must settle on zero itself instead of creeping
    // towards it.
    EXPECT_EQ(swinging.GetAngle(), 0.0f);
    EXPECT_EQ(swinging.GetSpeed(), 0.0f);
}

TEST_F(DesignLockAndSlider, SixteenStopsWithTheRemainderInTheLastGapAndTheNearestStopRule)
{
    auto s = slider();
    std::vector<int> expected;
    // The travel is 495 - 77 = 418, and 418 / 15 gives 27 with 13 left over. Stop 14 is therefore
    // at 455 and the last gap is 27 + 13 = 40.
    for (int k = 0; k < 15; ++k)
        expected.push_back(77 + 27 * k);
    expected.push_back(495);
    EXPECT_EQ(s->GetStops(), expected);
    struct Case {
        int x;
        // 100 is 4 from stop 1 at 104 but 23 from stop 0. A position outside the travel gives stop
        // 0 on either side, so 2000 does not give stop 15.
        int stop;
    };
    // 475 lies half way between 455 and 495: the earlier stop wins.
    for (const Case& c : {Case {100, 1}, Case {480, 15}, Case {475, 14}, Case {-500, 0}, Case {2000, 0}})
        EXPECT_EQ(s->FindNearestStop(c.x, false), c.stop) << c.x;
    s->SetStop(-3);
    EXPECT_EQ(s->GetCurrentStop(), 0);
    EXPECT_EQ(s->GetThumbX(), 77);
    s->SetStop(99);
    EXPECT_EQ(s->GetCurrentStop(), 15);
    EXPECT_EQ(s->GetThumbX(), 495);
    // Scrolling past the last stop moves nothing; between two stops the thumb follows.
    s->SetScrollProgress(0.5f, 1);
    EXPECT_EQ(s->GetShift(), 0.0f);
    // The thumb stands at stop 15, so half the way back is half of the 40 wide last gap. Progress
    // above 1 counts as 1, hence -40 for 2.0.
    s->SetScrollProgress(0.5f, -1);
    EXPECT_FLOAT_EQ(s->GetShift(), -20.0f);
    s->SetScrollProgress(2.0f, -1);
    EXPECT_FLOAT_EQ(s->GetShift(), -40.0f);
}

TEST_F(DesignLockAndSlider, ADragFollowsThePointerWithinTheTravelAndTheReleaseSnaps)
{
    auto s = slider();
    s->Draw();
    const int y = 5;
    struct Case {
        int press, dragTo, heldAt, snapsTo;
    };
    // The thumb is held at the pointer but kept within 77 to 495, and only the release moves it to
    // a stop. 600 is held at 495 before snapping, so it ends at the last stop.
    const Case cases[] = {{100, 100, 100, 104}, {100, 480, 480, 495}, {100, 475, 475, 455}, {100, 600, 495, 495},
                          {300, 10, 77, 77}};
    for (const Case& c : cases) {
        s->Reset();
        s->Draw();
        s->MouseMove(IPoint(c.press, y), nullptr);
        ASSERT_TRUE(s->MouseDown(IPoint(c.press, y))) << c.press;
        EXPECT_TRUE(s->IsDragging());
        EXPECT_EQ(s->GetThumbX(), c.press);
        bool handled = false;
        // The pointer is now 30 below the press, off the 10 high buttons, and the drag must still
        // follow its x.
        s->MouseMove(IPoint(c.dragTo, y + 30), &handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(s->GetThumbX(), c.heldAt);
        s->MouseUp(IPoint(c.dragTo, y + 30));
        EXPECT_FALSE(s->IsDragging());
        EXPECT_EQ(s->GetThumbX(), c.snapsTo) << c.dragTo;
    }
    // Away from both buttons a press is not the slider's.
    s->MouseMove(IPoint(300, 100), nullptr);
    EXPECT_FALSE(s->MouseDown(IPoint(300, 100)));
}

TEST_F(DesignLockAndSlider, ASliderWithoutItsTrackIsLoggedAndStillDragsByItsThumb)
{
    // The capture has to exist before the slider, because the log is checked right after
    // construction, ahead of any update or draw.
    filetest::LogCapture log(folder.path() / "log.htm");
    auto s = slider(false);
    EXPECT_EQ(s->GetTrack(), nullptr);
    EXPECT_NE(log.text().find("Line"), std::string::npos);
    s->Update(0.1f);
    s->Draw();
    // The thumb sits at (77, −2) plus its own centre (0, 5).
    s->MouseMove(IPoint(80, 4), nullptr);
    EXPECT_TRUE(s->MouseDown(IPoint(80, 4)));
    s->MouseMove(IPoint(130, 4), nullptr);
    s->MouseUp(IPoint(130, 4));
    // 131 is stop 2, 77 + 2 * 27, the nearest to the release at 130.
    EXPECT_EQ(s->GetThumbX(), 131);
}

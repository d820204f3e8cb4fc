// The face parts' flip-book: walking step by step to a target, turning back mid-step, visiting a
// frame and coming back, and the guards for frames that are missing or were never started.
#include "Levels/FrameSequence.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Walks a FrameSequence through small rows of frames and checks which frame is current, which is
// next and how strongly both show. make builds the row, then setFrame starts it; until that call
// goTo and visit have no effect. Time passes through Update alone, called directly or in small
// steps by run. What Draw puts out is counted from the calls recorded by the fixture's device.
class FlipBook : public widgettest::WidgetFixture
{
protected:
    // count frames of equal duration, textures for all but the listed empty ones.
    FrameSequence make(int count, float duration, std::initializer_list<int> empty = {})
    {
        FrameSequence sequence;
        Render::Texture* picture = widgettest::declareTexture("FlipBookFrame", 8, 8);
        for (int i = 0; i < count; ++i)
        {
            const bool isEmpty = std::find(empty.begin(), empty.end(), i) != empty.end();
            // An empty frame is added with a null texture but keeps its place and duration, so the
            // indices of the others do not shift.
            sequence.addFrame(isEmpty ? nullptr : picture, duration, IPoint(10 * i, 0));
        }
        return sequence;
    }
    static void run(FrameSequence& sequence, float seconds, float dt = 0.001f)
    {
        // Stopping half a step early keeps rounding in the float sum from adding or losing an
        // update: 1.1 s in steps of 0.1 gives exactly 11.
        for (float t = 0.0f; t < seconds - dt / 2.0f; t += dt)
            sequence.Update(dt);
    }
    int drawnRects()
    {
        int count = 0;
        for (const Render::RecordedCall& call : device.calls())
            count += call.name.rfind("DrawRect", 0) == 0 || call.name.rfind("DrawQuad", 0) == 0;
        return count;
    }
};

TEST_F(FlipBook, AWalkPassesTheFramesBetweenWithoutStopping)
{
    FrameSequence sequence = make(5, 0.1f);
    sequence.setFrame(0);
    sequence.goTo(3);
    EXPECT_EQ(sequence.getNext(), 1);
    std::vector<int> seen;
    // Three steps of 0.1 s need about 300 updates; the cap of 400 ends the loop if the sequence
    // never comes to rest. Only changes of frame are noted, so a skipped or repeated frame would
    // show in the list.
    for (int i = 0; i < 400 && !sequence.isIdle(); ++i)
    {
        sequence.Update(0.001f);
        if (seen.empty() || seen.back() != sequence.getCurrent())
            seen.push_back(sequence.getCurrent());
        if (i == 290) {
            EXPECT_EQ(sequence.getCurrent(), 2) << "not there before 0.3 s";
        }
    }
    EXPECT_EQ(seen, (std::vector<int> {0, 1, 2, 3}));
    EXPECT_EQ(sequence.getCurrent(), 3);
    EXPECT_EQ(sequence.getAlphaCurrent(), 255);
    EXPECT_EQ(sequence.getAlphaNext(), 0);
    EXPECT_NEAR(sequence.sumDurations(0, 3), 0.3f, 1e-6f);
}

TEST_F(FlipBook, TheFadeFollowsAQuarterSine)
{
    FrameSequence sequence = make(3, 1.0f);
    sequence.setFrame(0);
    sequence.goTo(1);
    sequence.Update(0.5f);
    EXPECT_EQ(sequence.getAlphaCurrent(), 180); // 255 cos(pi/4), truncated
    // At half the step sine and cosine are equal, so both frames show at 180. A linear fade would
    // give 127 each.
    EXPECT_EQ(sequence.getAlphaNext(), 180);
}

TEST_F(FlipBook, TurningBackMidStepReversesTheFadeWhereItStands)
{
    FrameSequence sequence = make(5, 1.0f);
    sequence.setFrame(2);
    sequence.goTo(3);
    sequence.Update(0.25f);
    const int fadingOut = sequence.getAlphaCurrent();
    const int fadingIn = sequence.getAlphaNext();
    // Turning back swaps the roles of the two frames, 3 becoming current and 2 next, and their
    // alphas go with them. The picture therefore does not jump at the turn.
    sequence.goTo(0);
    EXPECT_EQ(sequence.getCurrent(), 3);
    EXPECT_EQ(sequence.getNext(), 2);
    EXPECT_EQ(sequence.getTarget(), 0);
    EXPECT_EQ(sequence.getAlphaCurrent(), fadingIn);
    EXPECT_EQ(sequence.getAlphaNext(), fadingOut);
    // A quarter of the step was done: a quarter second brings it back to 2, then on to 1 and 0.
    sequence.Update(0.2f);
    EXPECT_EQ(sequence.getCurrent(), 3);
    sequence.Update(0.1f);
    EXPECT_EQ(sequence.getCurrent(), 2);
    EXPECT_EQ(sequence.getNext(), 1);
    // A target further the same way only moves the target.
    sequence.goTo(1);
    EXPECT_EQ(sequence.getNext(), 1);
    run(sequence, 1.1f, 0.1f);
    EXPECT_TRUE(sequence.isIdle());
    EXPECT_EQ(sequence.getCurrent(), 1);
}

TEST_F(FlipBook, AVisitGoesThereAndBackAndIsIgnoredWhileMoving)
{
    FrameSequence sequence = make(6, 0.05f);
    sequence.setFrame(1);
    sequence.visit(5);
    EXPECT_EQ(sequence.getTarget(), 5);
    sequence.visit(0);
    EXPECT_EQ(sequence.getTarget(), 5) << "a visit while moving does nothing";
    // The walk from 1 to 5 and back is eight steps of 0.05 s, 0.4 s in all, well inside the loop's
    // one second. By then the sequence is back on 1, so the furthest frame has to be noted on the
    // way.
    int furthest = 1;
    for (int i = 0; i < 100; ++i)
    {
        sequence.Update(0.01f);
        furthest = std::max(furthest, sequence.getCurrent());
    }
    EXPECT_EQ(furthest, 5);
    EXPECT_TRUE(sequence.isIdle());
    EXPECT_EQ(sequence.getCurrent(), 1);
}

TEST_F(FlipBook, UnstartedOrOutOfRangeDrawsNothingAndStaysPut)
{
    FrameSequence sequence = make(3, 0.1f, {1});
    device.clearCalls();
    sequence.Draw(IPoint(0, 0));
    // No setFrame has been called yet, so the target is valid but there is no frame to start from;
    // current stays -1 even after a full second.
    sequence.goTo(2);
    sequence.visit(2);
    sequence.Update(1.0f);
    EXPECT_EQ(sequence.getCurrent(), -1) << "a sequence never started never moves";
    EXPECT_EQ(drawnRects(), 0);

    sequence.setFrame(0);
    sequence.goTo(7);
    sequence.goTo(-3);
    EXPECT_TRUE(sequence.isIdle()) << "frames outside the row are ignored";
    sequence.Draw(IPoint(0, 0));
    EXPECT_EQ(drawnRects(), 1);

    sequence.setFrame(1);
    // The rectangle drawn for frame 0 is still in the record and would be counted here without
    // this.
    device.clearCalls();
    sequence.Draw(IPoint(0, 0));
    EXPECT_EQ(drawnRects(), 0) << "an empty frame draws nothing";
}

TEST_F(FlipBook, AStepWithoutDurationIsOverAtTheNextUpdate)
{
    FrameSequence sequence;
    sequence.addFrame(nullptr, 0.0f, IPoint());
    sequence.addFrame(nullptr, 0.0f, IPoint());
    sequence.addFrame(nullptr, 0.0f, IPoint());
    sequence.setFrame(0);
    sequence.goTo(2);
    // Each update completes one step of zero length, so going from 0 to 2 takes two of them,
    // whatever time they are given. Null textures do not hinder the walk.
    sequence.Update(0.01f);
    sequence.Update(0.01f);
    EXPECT_TRUE(sequence.isIdle());
    EXPECT_EQ(sequence.getCurrent(), 2);
    EXPECT_EQ(sequence.sumDurations(2, 0), 0.0f);
}

} // namespace

// The key-framed timeline (ends, loop modes, reverse, events) and key sampling.
#include "SceneGraph/KeyFramedAnimation.h"
#include "SceneGraph/KeyFramedAnimationChannel.h"
#include "SceneGraph/SceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SceneGraph;
using math::Matrix4;
using math::Vector3;

namespace {

// Every event of the animation as text, in the order raised.
struct Recorder
{
    // The handlers capture this, so the recorder must stay alive at its address for as long as the
    // animation may raise events.
    explicit Recorder(Animation& animation)
    {
        animation.stateChanged.subscribe([this](Animation*, const AnimationStateChangedEventArgs* a) {
            events.push_back("state " + std::to_string(a->oldState) + ">" + std::to_string(a->newState));
        });
        animation.started.subscribe([this](Animation*, const AnimationStartedEventArgs*) { events.push_back("started"); });
        animation.finished.subscribe([this](Animation*, const AnimationFinishedEventArgs* a) {
            events.push_back("finished " + std::to_string(a->reachedEnd) + " " + std::to_string(a->loopMode));
        });
    }
    std::vector<std::string> events;
};

} // namespace

// Loop modes as the cases use them: 0 stops, 1 pauses, 2 wraps, 3 turns round. States: 0 stopped,
// 1 playing, 2 paused.
TEST(SceneGraphAnimation, TimelineAtItsEnds)
{
    struct Case
    {
        const char* what;
        // The duration counts ticks, while steps and time are in seconds: 100 ticks at 25 a second
        // last 4 s.
        double duration, ticksPerSecond;
        int loopMode;
        bool reverse;
        std::vector<float> steps;
        double time;
        int state;
        bool reverseAfter;
        std::vector<std::string> events;   // after play
    };
    // An end counts as passed only when the time goes beyond it: 4.0 of 4 s raises nothing, the
    // next 0.5 wraps to 0.5. Pausing keeps the overshoot (1.5 of 1 s). Ping-pong does too and
    // steps back from there: 1.2 - 0.3 = 0.9, neither clamped nor mirrored at the end. In
    // "finished a b", a is 1 for the end and 0 for the start, and b is the loop mode. Where the
    // state changes as well, that event comes first.
    const Case cases[] = {
        {"loop wraps past the end", 100, 25, 2, false, {4.0f, 0.5f}, 0.5, 1, false, {"finished 1 2"}},
        {"reaching the end exactly finishes nothing", 100, 25, 2, false, {2.0f, 2.0f}, 4.0, 1, false, {}},
        {"ticks per second 0 lasts one second", 30, 0, 2, false, {1.25f}, 0.25, 1, false, {"finished 1 2"}},
        {"stop mode stops at time 0", 10, 10, 0, false, {1.5f}, 0.0, 0, false, {"state 1>0", "finished 1 0"}},
        {"pause mode pauses past the end", 10, 10, 1, false, {1.5f}, 1.5, 2, false, {"state 1>2", "finished 1 1"}},
        {"ping-pong turns beyond the end", 10, 10, 3, false, {1.2f, 0.3f}, 0.9, 1, true, {"finished 1 3"}},
        {"reverse loop wraps past the start", 10, 10, 2, true, {1.25f}, 0.75, 1, true, {"finished 0 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto animation = std::make_shared<KeyFramedAnimation>("a", c.duration, c.ticksPerSecond);
        animation->setLoopMode(c.loopMode);
        if (c.reverse)
            animation->setReverse(true);
        animation->play();
        // Subscribed only after play, so "state 0>1" and "started" stay out of the expected lists.
        Recorder recorder(*animation);
        for (float step : c.steps)
            animation->update(step);
        EXPECT_NEAR(animation->getTime(), c.time, 1e-5);
        EXPECT_EQ(animation->getState(), c.state);
        EXPECT_EQ(animation->isReverse(), c.reverseAfter);
        EXPECT_EQ(recorder.events, c.events);
    }
}

TEST(SceneGraphAnimation, StateEvents)
{
    auto animation = std::make_shared<KeyFramedAnimation>("a", 10, 10);
    Recorder recorder(*animation);
    animation->play();
    animation->pause();
    animation->pause();   // only from playing
    animation->play();    // from paused: no start
    // Stays inside the 1 s duration, so it raises nothing but gives stop a time to reset.
    animation->update(0.3f);
    animation->stop();
    EXPECT_EQ(animation->getTime(), 0.0);
    animation->setTime(0.4);
    animation->stop();    // already stopped: nothing raised, time still reset
    EXPECT_EQ(animation->getTime(), 0.0);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"state 0>1", "started", "state 1>2", "state 2>1", "state 1>0"}));
}

TEST(SceneGraphAnimation, ReverseAndFrames)
{
    KeyFramedAnimation animation("a", 20, 10);   // 2 s
    animation.setTime(0.02);
    // Turning to reverse this close to the start moves the time to the end, so there is something
    // to play backwards.
    animation.setReverse(true);
    EXPECT_EQ(animation.getTime(), 2.0);
    animation.setTime(0.2);
    // Already in reverse, so the time is left where it is.
    animation.setReverse(true);
    EXPECT_EQ(animation.getTime(), 0.2);

    animation.setFrame(5);
    EXPECT_DOUBLE_EQ(animation.getTime(), 0.5);
    animation.setFrame(25);   // past the duration: wraps by 20 ticks
    EXPECT_DOUBLE_EQ(animation.getTime(), 0.5);
    // 0.5 s of the 2 s duration.
    EXPECT_FLOAT_EQ(animation.getProgress(), 0.25f);
}

TEST(SceneGraphAnimation, KeySampling)
{
    KeyFramedAnimationChannel channel("n", {});
    // The keys go in out of order; sortKeys must run before sampling, which looks for neighbouring
    // keys.
    channel.addPositionKey(10, Vector3(10, 0, 0));
    channel.addPositionKey(0, Vector3(0, 0, 0));
    channel.sortKeys();
    const Vector3 scale(1, 1, 1);
    const math::Quaternion still;
    // Time and duration (20) are in ticks here; the last three arguments are the rest pose. At 15
    // the sample is halfway from the key at 10 to the first key, met again at 20: 10 + (0 - 10) *
    // 0.5 = 5.
    auto x = [&](double t) { return channel.sample(t, 20, Vector3(), still, scale).getTranslation().x; };
    EXPECT_FLOAT_EQ(x(5), 5.0f);
    // Past the last key the way leads back to the first, one duration on: from 10 towards 0.
    EXPECT_FLOAT_EQ(x(15), 5.0f);

    KeyFramedAnimationChannel single("n", {});
    single.addPositionKey(3, Vector3(1, 2, 3));
    // With one key there is nothing to blend, so times before, on and after it give the same
    // value.
    for (double t : {0.0, 3.0, 19.0})
        EXPECT_EQ(single.sample(t, 20, Vector3(), still, scale).getTranslation(), Vector3(1, 2, 3));

    // Whole-matrix keys win over the others.
    single.addTransformKey(0, Matrix4::translation(7, 0, 0));
    EXPECT_EQ(single.sample(5, 20, Vector3(), still, scale), Matrix4::translation(7, 0, 0));

    // Rotation keys alone keep the rest translation and scale.
    KeyFramedAnimationChannel turn("n", {});
    turn.addRotationKey(0, math::Quaternion(0, 0, 0.70710678f, 0.70710678f));
    const Matrix4 m = turn.sample(0, 20, Vector3(4, 5, 6), still, Vector3(2, 2, 2));
    EXPECT_EQ(m.getTranslation(), Vector3(4, 5, 6));
    // A rotation keeps lengths, so the first row measures the scale of 2 whatever the turn.
    EXPECT_NEAR(Vector3(m(0, 0), m(0, 1), m(0, 2)).Length(), 2.0f, 1e-5f);
}

TEST(SceneGraphAnimation, ChannelsAddTheirOffsetFromTheRestPose)
{
    auto target = std::make_shared<SceneNode>("n", std::weak_ptr<SceneNode>());
    target->setBaseTransform(Matrix4::translation(1, 0, 0));
    auto makeAnimation = [&](const Vector3& at) {
        auto animation = std::make_shared<KeyFramedAnimation>("a", 10, 10);
        auto channel = std::make_shared<KeyFramedAnimationChannel>("n", animation);
        channel->addPositionKey(0, at);
        animation->addChannel(target, channel);
        return animation;
    };
    // Relative to the rest pose (1, 0, 0) this one adds (0, 3, 0) and the next (3, 0, 0), which
    // together give (4, 3, 0).
    auto up = makeAnimation(Vector3(1, 3, 0));
    auto right = makeAnimation(Vector3(4, 0, 0));
    target->resetToBase();
    up->update(0.1f);      // stopped: still applies its pose at time 0
    right->update(0.1f);
    EXPECT_EQ(target->getLocalTransform().getTranslation(), Vector3(4, 3, 0));

    // Weight 0 removes this animation's offset of 3 along x, leaving the rest pose plus (0, 3, 0).
    right->setWeight(0.0f);
    // Updates add to the local transform, so without this reset the offsets of the first round
    // would still be in it.
    target->resetToBase();
    up->update(0.1f);
    right->update(0.1f);
    EXPECT_EQ(target->getLocalTransform().getTranslation(), Vector3(1, 3, 0));
}

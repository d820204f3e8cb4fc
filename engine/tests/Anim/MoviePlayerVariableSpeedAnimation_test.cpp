/*
 * Steps frame animations by hand and checks which frame is shown in each play mode. A player keeps
 * its position and its last rate between calls, and Advance moves it by the time step and the new
 * rate. The constant-rate tests therefore pass the same rate to the constructor and to run, which
 * makes every step the same length.
 */
#include "Anim/MoviePlayerVariableSpeedAnimation.h"

#include "Anim/MoviePlayerAnimationResource.h"
#include "Render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::shared_ptr<MoviePlayerAnimationResource> framesOf(int count)
{
    auto frames = std::make_shared<MoviePlayerAnimationResource>();
    for (int i = 0; i < count; ++i)
        frames->add(std::make_unique<Render::Texture>());
    return frames;
}

// The frames shown after each of steps updates of dt at a constant rate.
std::vector<int> run(MoviePlayerVariableSpeedAnimation& player, int steps, float dt, float fps)
{
    // The starting frame is not in the list; its first entry is the frame after one step.
    std::vector<int> shown;
    for (int i = 0; i < steps; ++i) {
        player.Advance(dt, fps);
        shown.push_back(player.getCurrentFrame());
    }
    return shown;
}

TEST(MoviePlayerVariableSpeedAnimation, PingPongRunsForthAndBack)
{
    MoviePlayerVariableSpeedAnimation player(framesOf(4), 8.0f);
    player.SetMode(MoviePlayerVariableSpeedAnimation::LoopPingPong);
    EXPECT_EQ(player.getCurrentFrame(), 0);
    // Each step is 0.125 x 8 = 1 frame. The end frames are not shown twice on the turn, so four
    // frames repeat after 2 x 3 = 6 steps.
    EXPECT_EQ(run(player, 8, 0.125f, 8.0f), (std::vector<int> {1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST(MoviePlayerVariableSpeedAnimation, LoopWrapsAndPingPongWithoutLoopStops)
{
    MoviePlayerVariableSpeedAnimation loop(framesOf(3), 10.0f);
    loop.SetMode(MoviePlayerVariableSpeedAnimation::Loop);
    EXPECT_EQ(run(loop, 5, 0.1f, 10.0f), (std::vector<int> {1, 2, 0, 1, 2}));

    MoviePlayerVariableSpeedAnimation once(framesOf(3), 10.0f);
    once.SetMode(MoviePlayerVariableSpeedAnimation::PingPong);
    // Without looping there is one trip forth and back; the player then stays on frame 0 and stops
    // playing.
    EXPECT_EQ(run(once, 6, 0.1f, 10.0f), (std::vector<int> {1, 2, 1, 0, 0, 0}));
    EXPECT_FALSE(once.isPlaying());
}

TEST(MoviePlayerVariableSpeedAnimation, RateChangesAverageOverTheStep)
{
    // From 0 to 20 fps over half a second: (0 + 20) / 2 x 0.5 = 5 frames.
    MoviePlayerVariableSpeedAnimation player(framesOf(10), 0.0f);
    player.SetMode(MoviePlayerVariableSpeedAnimation::Loop);
    player.Advance(0.5f, 20.0f);
    EXPECT_EQ(player.getCurrentFrame(), 5);
    // A held animation does not move; one of a single frame never does.
    player.setPlaying(false);
    player.Advance(1.0f, 20.0f);
    EXPECT_EQ(player.getCurrentFrame(), 5);
    MoviePlayerVariableSpeedAnimation single(framesOf(1), 30.0f);
    single.SetMode(MoviePlayerVariableSpeedAnimation::Loop);
    single.Advance(1.0f, 30.0f);
    EXPECT_EQ(single.getCurrentFrame(), 0);
}

TEST(MoviePlayerVariableSpeedAnimation, AHugeStepStaysInTheLoop)
{
    MoviePlayerVariableSpeedAnimation player(framesOf(4), 1e9f);
    player.SetMode(MoviePlayerVariableSpeedAnimation::LoopPingPong);
    // The step is 1e12 frames, more than a 32-bit int can hold, so the position has to be brought
    // into the loop before it becomes a frame index.
    player.Advance(1000.0f, 1e9f);
    EXPECT_GE(player.getCurrentFrame(), 0);
    EXPECT_LE(player.getCurrentFrame(), 3);
}

} // namespace

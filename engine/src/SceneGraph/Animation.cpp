/*
 * Drives the play state of an animation and passes scaled time to its channels. Events are raised
 * before the state field changes, so a handler that calls getState still sees the old state.
 */
#include "SceneGraph/Animation.h"

#include "SceneGraph/SceneNode.h"

namespace SceneGraph {

void Animation::play()
{
    if (state == PLAYING)
        return;
    const int old = state;
    stateChanged.raise(this, AnimationStateChangedEventArgs{old, PLAYING});
    // Resuming from PAUSED raises only stateChanged.
    if (old == STOPPED)
        started.raise(this, AnimationStartedEventArgs{});
    state = PLAYING;
}

void Animation::pause()
{
    if (state != PLAYING)
        return;
    stateChanged.raise(this, AnimationStateChangedEventArgs{PLAYING, PAUSED});
    state = PAUSED;
}

void Animation::stop()
{
    if (state == STOPPED)
        return;
    stateChanged.raise(this, AnimationStateChangedEventArgs{state, STOPPED});
    state = STOPPED;
}

void Animation::update(float dt)
{
    if (state != PLAYING)
        return;
    applyChannels(dt * speed);
    advanceTime.raise(this, AnimationAdvanceTimeEventArgs{dt * speed});
}

void Animation::addChannel(const std::shared_ptr<SceneNode>& target, const std::shared_ptr<AnimationChannel>& channel)
{
    if (!target || !channel)
        return;
    // weak_from_this yields a usable owner only when a shared_ptr already holds this animation.
    channel->setAnimation(weak_from_this());
    channels.emplace(target, channel);
}

void Animation::copySettingsInto(Animation& copy) const
{
    copy.state = state;
    copy.loopMode = loopMode;
    copy.speed = speed;
    copy.weight = weight;
    copy.reverse = reverse;
}

void Animation::applyChannels(float dt)
{
    // Keys are weak, so a channel does not keep its node alive; channels of expired nodes are
    // skipped but stay in the map.
    for (const auto& [target, channel] : channels)
        if (auto node = target.lock())
            channel->apply(node, dt);
}

} // namespace SceneGraph

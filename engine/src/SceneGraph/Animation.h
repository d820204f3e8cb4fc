#pragma once
// What moves a model's nodes: an animation with a play state and channels, each channel acting on
// one node. The model updates its animations once per frame after resetting every node to its
// rest pose, so several animations add up their offsets from that pose.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SceneGraph {

class SceneNode;
class Animation;

struct AnimationStartedEventArgs
{
};
struct AnimationFinishedEventArgs
{
    int reachedEnd = 0;   // 1 past the forward end, 0 past the start while playing backwards
    int loopMode = 0;
};
struct AnimationStateChangedEventArgs
{
    int oldState = 0;
    int newState = 0;
};
struct AnimationAdvanceTimeEventArgs
{
    float delta = 0.0f;
};

// Subscribers are called in order; one may add or clear subscribers while it runs.
template <class Args>
class Event
{
public:
    using Handler = std::function<void(Animation* sender, const Args* args)>;
    void subscribe(Handler handler) { handlers.push_back(std::move(handler)); }
    virtual void clear() { handlers.clear(); }
    virtual void raise(Animation* sender, const Args& args)
    {
        for (std::size_t i = 0; i < handlers.size(); ++i)
        {
            Handler handler = handlers[i];   // a copy: the handler may clear the list
            handler(sender, &args);
        }
    }
    virtual ~Event() = default;

private:
    std::vector<Handler> handlers;
};

class AnimationChannel
{
public:
    explicit AnimationChannel(const std::string& name) : name(name) {}
    virtual ~AnimationChannel() = default;
    virtual std::shared_ptr<AnimationChannel> clone() const = 0;
    virtual void apply(const std::shared_ptr<SceneNode>& target, float dt) = 0;
    // The owning animation, set when a channel is added to one or cloned with it.
    virtual void setAnimation(std::weak_ptr<Animation> owner) = 0;
    const std::string& getName() const { return name; }

private:
    std::string name;
};

class Animation : public std::enable_shared_from_this<Animation>
{
public:
    enum State { STOPPED = 0, PLAYING = 1, PAUSED = 2 };
    enum LoopMode { LOOP_STOP = 0, LOOP_PAUSE = 1, LOOP_REPEAT = 2, LOOP_PING_PONG = 3 };
    // Channels by target node, ordered by the node's identity.
    using Channels = std::multimap<std::weak_ptr<SceneNode>, std::shared_ptr<AnimationChannel>,
                                   std::owner_less<std::weak_ptr<SceneNode>>>;

    explicit Animation(const std::string& name) : name(name) {}
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    virtual std::shared_ptr<Animation> clone() const = 0;
    virtual void setReverse(bool value) { reverse = value; }
    virtual void play();
    virtual void pause();
    virtual void stop();
    // Kinds that keep no time of their own hand the step to their channels.
    virtual void update(float dt);
    virtual void setFrame(int frame) {}
    virtual float getProgress() const { return 0.0f; }

    void addChannel(const std::shared_ptr<SceneNode>& target, const std::shared_ptr<AnimationChannel>& channel);
    const Channels& getChannels() const { return channels; }
    Channels& getChannels() { return channels; }

    const std::string& getName() const { return name; }
    int getState() const { return state; }
    int getLoopMode() const { return loopMode; }
    void setLoopMode(int mode) { loopMode = mode; }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getWeight() const { return weight; }
    void setWeight(float value) { weight = value; }
    bool isReverse() const { return reverse; }

    Event<AnimationStartedEventArgs> started;
    Event<AnimationFinishedEventArgs> finished;
    Event<AnimationStateChangedEventArgs> stateChanged;
    Event<AnimationAdvanceTimeEventArgs> advanceTime;

protected:
    // Copies the play settings (not the events, not the channels).
    void copySettingsInto(Animation& copy) const;
    // apply of every channel whose node still exists.
    void applyChannels(float dt);

    std::string name;
    Channels channels;
    int state = STOPPED;
    int loopMode = LOOP_REPEAT;
    float speed = 1.0f;
    float weight = 1.0f;
    bool reverse = false;
};

} // namespace SceneGraph

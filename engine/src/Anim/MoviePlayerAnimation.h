#pragma once
// A frame animation of a movie scene: an "Animation" (sheet) or "FrameAnimation" (picture
// sequence) resource of the clip, looping (forth and back with "pingpong") at the rate of its
// "fps" track. Triggers "start" and "stop" run and hold it.
#include "Anim/MoviePlayerObject.h"
#include "Anim/MoviePlayerVariableSpeedAnimation.h"

#include <memory>

namespace MoviePlayer {
class ResourceManager;
}

class MoviePlayerAnimation : public MoviePlayerDynamicObject
{
public:
    MoviePlayerAnimation(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);
    ~MoviePlayerAnimation() override;

    void Reset() override;
    void Draw() override;
    void Advance(float dt) override;
    void Start() override;
    void Stop() override;

    const MoviePlayerVariableSpeedAnimation& getPlayer() const { return *player; }

private:
    AnimationInterpolator& tracks() { return static_cast<AnimationInterpolator&>(*interpolator); }

    bool pingPong = false;
    std::shared_ptr<MoviePlayerVariableSpeedAnimation> player;
};

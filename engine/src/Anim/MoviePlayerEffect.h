#pragma once
// A particle effect of a movie scene: its own copy of an "Effect" resource of the clip, drawn in the
// object's transform. Its emitter follows the tracks "emitterPosX" and "emitterPosY", given in
// scene units: the point is brought into the object's frame, so the particles leave from it
// whatever the object's position, turn and zoom. Triggers "start" restarts it, "stop" lets it die
// out.
#include "Anim/MoviePlayerObject.h"

#include <memory>

class ParticleEffect;
namespace MoviePlayer {
class ResourceManager;
}

class MoviePlayerEffect : public MoviePlayerDynamicObject
{
public:
    MoviePlayerEffect(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);
    ~MoviePlayerEffect() override;

    void Reset() override;
    void Draw() override;
    void Advance(float dt) override;
    void Start() override;
    void Stop() override;

    const ParticleEffect& getEffect() const { return *effect; }

private:
    EffectInterpolator& tracks() { return static_cast<EffectInterpolator&>(*interpolator); }

    std::unique_ptr<ParticleEffect> effect;
};

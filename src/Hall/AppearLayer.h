#pragma once
// One layer of a bought object's staged appearance: a picture that fades in or is revealed from an
// edge, may move along a path and grow about a pivot, and a particle effect that starts with it,
// follows the path and may stop with it. Read from an "Object"'s "Layer" element of
// "AppearObject_Settings.xml"; run and drawn by its TarnelAppearObject while that object appears.
//
// A layer waits its pause, runs while its progress climbs to 1 at its speed, then holds its look
// for its life time and fades out over one more second.
#include <string>

#include "GUI/EffectsContainer.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class ParticleEffect;
namespace Render {
class Texture;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

class AppearLayer
{
public:
    enum Kind { kAlpha = 0, kNotAlpha = 1, kFromLeft = 2, kFromRight = 3, kFromTop = 4, kFromBottom = 5 };
    enum State { kIdle = 0, kWaiting = 1, kRunning = 2, kHolding = 3 };

    static constexpr float kDefaultLifeTime = 1000.0f;
    // The soft edge of the four reveals, in scene units.
    static constexpr float kRevealEdge = 15.0f;

    AppearLayer() = default;
    AppearLayer(const AppearLayer&) = delete;
    AppearLayer& operator=(const AppearLayer&) = delete;

    // Reads the element; `owner` names the object in log lines. outer is the object's own
    // effect container (the "out" effects go there) and centre its appear centre.
    void Load(const rapidxml::xml_node<char>& element, EffectsContainer* outer, const IPoint& centre,
              const std::string& owner);
    // Waiting from the start again, its own effects gone.
    void Restart();
    void Update(float dt);
    // In the object's appear-centre transform; an idle layer draws nothing.
    void Draw();

    // The kind of a "stateAppear" value; -1 for none of the six.
    static int KindOf(const std::string& value);

    Render::Texture* texture = nullptr;   // the resource manager's
    std::string effectName;
    SplinePath<float> scaleSpline;
    SplinePath<FPoint> positionSpline;
    bool hasPositionSpline = false;
    bool killEffect = false;
    IPoint pivot;
    float pause = 0.0f;
    float speed = 0.0f;
    float progress = 0.0f;
    int kind = kAlpha;
    int state = kIdle;
    FPoint position;
    EffectsContainer effects;
    EffectsContainer* outerEffects = nullptr;   // the object's
    ParticleEffect* effect = nullptr;           // held by `effects` or by `outerEffects`
    bool out = false;
    IPoint objectCentre;
    float time = 0.0f;
    float lifeTime = kDefaultLifeTime;
    float alpha = 1.0f;

private:
    void startRun();
    void run(float dt);
    void hold(float dt);
    // The current effect while it still lives; the effect is forgotten once it has gone.
    ParticleEffect* liveEffect();
    // Where an "out" effect is placed: relative to the object, not to the layer.
    FPoint outerOffset() const;
    float scaleNow() const;
    void drawPicture();
};

#pragma once
// A fish of the hall's aquarium: a picture on a 3 × 2 grid whose tail column wags, swimming along
// a closed path ("path" children: time "t", "x", "y") at a speed that drifts between 0.02 and 0.04
// of the path a second, turned to its heading (at most 30° up or down) and narrowed while it turns.
// A fish with an "effect" (bubbles) is hidden until its story "trigger" has been shown and the
// aquarium is told so ("trigger2", or a reset with appearance): then, with "BuyGoldFish", it waits
// 2.5 s, fades in at the middle of its path while "effectA" plays, and swims on.
#include <memory>
#include <string>

#include "Render/DistortionGrid.h"
#include "math/TimedSpline.h"

class ParticleEffect;
class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

class AquariumFish
{
public:
    enum State { kSwimming = 0, kHidden = 1, kAppearing = 2, kSwimmingAfterAppearing = 3 };

    explicit AquariumFish(const rapidxml::xml_node<char>& element);
    ~AquariumFish();
    AquariumFish(const AquariumFish&) = delete;
    AquariumFish& operator=(const AquariumFish&) = delete;

    void Update(float dt);
    // In the aquarium's frame.
    void Draw();
    // With appear: a hidden fish whose trigger has been shown comes into view. Without: the fish
    // shows or hides by its trigger at once.
    void Reset(bool appear);
    void WriteXml(TiXmlElement* element) const;

    std::string texID;
    Render::Texture* texture = nullptr;   // the resource manager's
    Render::DistortionGrid grid {3, 2, true};
    TimedSpline pathX;
    TimedSpline pathY;
    std::string effectName;
    std::string effectAName;
    std::unique_ptr<ParticleEffect> effect;
    std::unique_ptr<ParticleEffect> effectA;
    std::string trigger;
    int fishState = kSwimming;
    float pathPhase = 0.0f;
    float speed = 0.02f;
    float targetSpeed = 0.02f;
    float retargetTimer = 5.0f;
    float appearTimer = 0.0f;
    float fishAlpha = 1.0f;

private:
    bool triggerShown() const;
    int width = 0;
    int height = 0;
};

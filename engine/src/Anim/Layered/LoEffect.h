#pragma once
// A particle effect of a layer, its own copy of an effect of the effects library:
//   <Effect name="smoke" effect="DemoSmoke"/>
// It emits from the object's centre, fades with the tint's alpha, and updates while the object
// itself is visible (a hidden layer only stops its drawing). Commands: "Reset" starts it again
// (making a new copy when "Finish" had dropped it), "Finish" drops it at once.
#include "Anim/Layered/LayerObject.h"

#include <memory>

class ParticleEffect;

class LoEffect : public LayerObject
{
public:
    explicit LoEffect(const TiXmlElement* element);
    ~LoEffect() override;

    void Draw() override;
    void Update(float dt) override;
    void Command(const std::string& command) override;

    ParticleEffect* getEffect() const { return effect.get(); }

private:
    void copyFromLibrary();

    std::unique_ptr<ParticleEffect> effect;
    std::string effectName;
};

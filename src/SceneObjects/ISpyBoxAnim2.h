#pragma once
// An opening box (type "BoxAnim2") that also bursts a particle effect ("eff_name") at a point of
// the field ("posX", "posY") the first time it is opened. Without an effect name it starts none.
#include "GUI/EffectsContainer.h"
#include "SceneObjects/ISpyBoxAnim.h"
#include "math/FPoint.h"

class ParticleEffect;

class ISpyBoxAnim2 : public ISpyBoxAnim
{
public:
    ISpyBoxAnim2(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyBoxAnim2() override;

    void Draw() override;
    bool OnClick(const IPoint& point) override;

    const std::string& getEffectName() const { return effectName; }
    bool isEffectPending() const { return effectPending; }
    // The effect started by the first opening; null before it (or when it has finished).
    ParticleEffect* getEffect() const { return boxEffects.IsAlive(effect) ? effect : nullptr; }

private:
    EffectsContainer boxEffects;
    ParticleEffect* effect = nullptr;
    std::string effectName;
    bool effectPending = true;
    FPoint effectPosition;
};

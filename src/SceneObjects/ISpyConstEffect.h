#pragma once
// A findable object with an effect that runs all the time (type "ConstEffect"): started once at
// load at ("x", "y") of the object's frame, drawn in front of the picture or, with "back", behind
// it. Without "eff_name" (or with one the effect library lacks) the object is a plain picture.
#include "SceneObjects/ISpyPurchase.h"

class ISpyConstEffect : public ISpyPurchase
{
public:
    ISpyConstEffect(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;

    bool isBehind() const { return behind; }
    // The running effect (null when none started).
    ParticleEffect* getEffect() const { return effect; }

private:
    bool behind = false;
    ParticleEffect* effect = nullptr;
    EffectsContainer objectEffects;
};

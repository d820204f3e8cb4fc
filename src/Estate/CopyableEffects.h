#pragma once
// The effect container of an object kept by value (birds, butterflies): a copy of the object gets
// an empty container of its own, so that no two objects hold the same running effects and each
// copy finishes only its own when it goes.
#include "GUI/EffectsContainer.h"

class CopyableEffects
{
public:
    CopyableEffects() = default;
    CopyableEffects(const CopyableEffects&) {}
    CopyableEffects& operator=(const CopyableEffects&) { return *this; }

    EffectsContainer container;
};

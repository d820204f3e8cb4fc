#pragma once
// The blend between a bone's previous and new texture items: the old one fades out along a
// cosine and the new one in along a sine, so the sum of their squares stays 1 and the part does
// not dim half-way. A blend of no length shows the new item alone.
#include <memory>

class BoneTexture;

struct TextureCrossFade
{
    std::shared_ptr<BoneTexture> oldItem;
    std::shared_ptr<BoneTexture> newItem;
    float elapsed = 0.0f;
    float duration = 0.0f;

    // Advances the blend; it stops at its end.
    void Update(float dt);
    // Alphas 0..1 of the two items now.
    float oldAlpha() const;
    float newAlpha() const;
    // The old item, then the new one, each at its alpha; an item at alpha 0 is not drawn (a
    // particle item left undrawn is no longer advanced, so a faded-out effect costs nothing).
    void Draw() const;
};

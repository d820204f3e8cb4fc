/*
 * Turns elapsed time into an angle from 0 to 90 degrees, whose cosine and sine are the alphas at
 * which Draw paints the two items.
 */
#include "Anim/Skeletal/TextureCrossFade.h"

#include "Anim/Skeletal/BoneTexture.h"
#include "Render/ColorStack.h"

#include <algorithm>
#include <cmath>

namespace {

float fadeAngle(const TextureCrossFade& fade)
{
    // Both callers test duration > 0 before this division. With elapsed 1 of 2, progress is 0.5,
    // the angle 45 degrees and both alphas about 0.71.
    const float progress = std::clamp(fade.elapsed / fade.duration, 0.0f, 1.0f);
    return progress * float(M_PI) / 2.0f;
}

void drawAt(BoneTexture* item, float alpha)
{
    if (!item || alpha <= 0.0f)
        return;
    Render::BeginAlpha(alpha);
    item->Draw();
    Render::EndAlpha();
}

} // namespace

void TextureCrossFade::Update(float dt)
{
    elapsed = std::min(elapsed + dt, duration);
}

float TextureCrossFade::oldAlpha() const
{
    return duration > 0.0f ? std::clamp(std::cos(fadeAngle(*this)), 0.0f, 1.0f) : 0.0f;
}

float TextureCrossFade::newAlpha() const
{
    return duration > 0.0f ? std::clamp(std::sin(fadeAngle(*this)), 0.0f, 1.0f) : 1.0f;
}

void TextureCrossFade::Draw() const
{
    drawAt(oldItem.get(), oldAlpha());
    drawAt(newItem.get(), newAlpha());
}

/*
 * Draws the picture at the current index, or during a blend the current and the next one at their
 * own alphas, each moved by its own offset.
 */
#include "Anim/Skeletal/TextureSwitcher.h"

#include "Render/ColorStack.h"
#include "Render/Texture.h"

#include <algorithm>

namespace {

void drawFaded(Render::Texture* texture, const IPoint& at, int alpha)
{
    if (!texture)
        return;
    // Alphas are clamped after scaling: 51 gives 0.2, and 300 gives 1.
    Render::BeginAlpha(std::clamp(float(alpha) / 255.0f, 0.0f, 1.0f));
    texture->DrawAtPoint(at);
    Render::EndAlpha();
}

} // namespace

Render::Texture* TextureSwitcher::textureAt(int index) const
{
    return index >= 0 && index < int(textures.size()) ? textures[std::size_t(index)] : nullptr;
}

IPoint TextureSwitcher::offsetAt(int index) const
{
    // An index without an offset gets a default IPoint, so offsets may be shorter than textures.
    return index >= 0 && index < int(offsets.size()) ? offsets[std::size_t(index)] : IPoint();
}

void TextureSwitcher::Draw(const IPoint& at) const
{
    const IPoint currentAt(at.x + offsetAt(current).x, at.y + offsetAt(current).y);
    if (current == target)
    {
        if (Render::Texture* texture = textureAt(current))
            texture->DrawAtPoint(currentAt);
        return;
    }
    drawFaded(textureAt(current), currentAt, currentAlpha);
    drawFaded(textureAt(next), IPoint(at.x + offsetAt(next).x, at.y + offsetAt(next).y), nextAlpha);
}

/*
 * Draws a picture that is uncovered sideways, then stands, then fades; the base class's state
 * picks the way of drawing, and its progress gives the amount uncovered or the opacity.
 */
#include "Levels/StatHorizontalRule.h"

#include "Levels/LevelDrawing.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "math/MathUtils.h"

namespace Stat {

// drawPos reads texture, so texture has to stay declared before it in the class. Without a picture
// the position is simply (x, y).
StatHorizontalRule::StatHorizontalRule(const std::string& textureId, int x, int y, float time, float timeScale,
                                       bool fromLeftToRight, bool needPlaySound)
    : StatTimedProcess(time, timeScale), texture(textureId.empty() ? nullptr : leveldraw::picture(textureId)),
      drawPos(static_cast<float>(x - (texture ? texture->width / 2 : 0)), static_cast<float>(y)),
      needPlaySound(needPlaySound), fromLeftToRight(fromLeftToRight)
{
}

void StatHorizontalRule::Update(float dt)
{
    // advance() has to come first in the test: with the order swapped, a rule without sound would
    // not move on at all.
    if (advance(dt) && needPlaySound)
        levelSounds().PlaySample("LineAppear", false);
}

void StatHorizontalRule::Draw()
{
    if (!texture)
        return;
    switch (state)
    {
    case Appearing:
        if (fromLeftToRight)
            Render::DrawTextureRevealLeftToRight(texture, drawPos, ease(progress, 1.0f, 0.0f), 3.0f);
        else
            Render::DrawTextureRevealRightToLeft(texture, drawPos, ease(progress, 1.0f, 0.0f), 3.0f);
        break;
    case Shown:
        texture->DrawAtF(drawPos);
        break;
    case Fading:
        Render::BeginAlpha(progress);
        texture->DrawAtF(drawPos);
        Render::EndAlpha();
        break;
    default:
        break;
    }
}

} // namespace Stat

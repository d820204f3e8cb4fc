/*
 * Draws a plus sign according to the state and progress kept by its base class. While appearing,
 * the first half of progress reveals the horizontal bar and the second half the vertical one. A
 * bar whose picture is null is skipped.
 */
#include "Levels/StatPlus.h"

#include "Levels/LevelDrawing.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "math/MathUtils.h"

namespace Stat {

StatPlus::StatPlus(int x, int y, float time, float timeScale)
    : StatTimedProcess(time, timeScale), horizontal(leveldraw::picture("#StatPlus1")),
      vertical(leveldraw::picture("#StatPlus2")), position(static_cast<float>(x), static_cast<float>(y))
{
}

void StatPlus::drawWhole()
{
    if (horizontal)
        horizontal->DrawAtF(position);
    if (vertical)
        vertical->DrawAtF(position);
}

void StatPlus::Draw()
{
    switch (state)
    {
    case Appearing:
        // Each half is stretched to the full range: progress 0.25 and 0.75 both give 0.5 for their
        // own bar.
        if (progress < 0.5f)
        {
            if (horizontal)
                Render::DrawTextureRevealLeftToRight(horizontal, position, ease(2.0f * progress, 1.0f, 0.0f), 3.0f);
            break;
        }
        if (horizontal)
            horizontal->DrawAtF(position);
        if (vertical)
            Render::DrawTextureRevealTopToBottom(vertical, position, ease(2.0f * (progress - 0.5f), 1.0f, 0.0f),
                                                 3.0f);
        break;
    case Shown:
        drawWhole();
        break;
    case Fading:
        // Progress serves directly as the opacity here.
        Render::BeginAlpha(progress);
        drawWhole();
        Render::EndAlpha();
        break;
    // In the remaining states nothing is drawn.
    default:
        break;
    }
}

} // namespace Stat

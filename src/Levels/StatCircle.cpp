/*
 * Turns the base class's progress into pie sectors and paints each with the level timer's pie
 * routine; while the ring fades, the same progress is its opacity instead.
 */
#include "Levels/StatCircle.h"

#include "Levels/LevelDrawing.h"
#include "Levels/LevelTimer.h"
#include "Render/ColorStack.h"

namespace Stat {

StatCircle::StatCircle(const std::string& textureId, int x, int y, float time, float timeScale, float startAngle,
                       int width)
    : StatTimedProcess(time, timeScale), texture(textureId.empty() ? nullptr : leveldraw::picture(textureId)),
      drawPos(static_cast<float>(x - (texture ? texture->width / 2 : 0)), static_cast<float>(y)),
      startAngle(startAngle), width(width)
{
}

std::vector<std::pair<float, float>> StatCircle::sectors() const
{
    switch (state)
    {
    case Appearing:
    {
        const float end = startAngle + progress;
        // A pie that passes the full turn is split there: start 0.75 and progress 0.5 give end
        // 1.25, so the sectors are 0.75 to 1 and 0 to 0.25.
        if (end < 1.0f)
            return {{startAngle, end}};
        return {{startAngle, 1.0f}, {0.0f, end - 1.0f}};
    }
    case Shown:
    case Fading:
        return {{0.0f, 1.0f}};
    default:
        return {};
    }
}

void StatCircle::drawSector(float from, float to) const
{
    // Needs a texture: Draw() returns before this when there is none.
    const float height = static_cast<float>(texture->height);
    LevelTimer::drawPie(FPoint(drawPos.x - static_cast<float>(width), drawPos.y),
                        FPoint(static_cast<float>(width), height), from, to, texture);
}

void StatCircle::Draw()
{
    if (!texture)
        return;
    if (state == Fading)
        Render::BeginAlpha(progress);
    for (const auto& [from, to] : sectors())
        drawSector(from, to);
    if (state == Fading)
        Render::EndAlpha();
}

} // namespace Stat

#pragma once
// The ring of the statistics sheet around the total, drawn as a pie that grows clockwise from its
// start angle, stretched to the width of the total figure.
#include "Levels/StatTimedProcess.h"
#include "math/FPoint.h"

#include <string>
#include <utility>
#include <vector>

namespace Render {
class Texture;
}

namespace Stat {

class StatCircle : public StatTimedProcess
{
public:
    // width: the ring's width in units (the total's digit count × 20 + 50); it ends at x.
    StatCircle(const std::string& textureId, int x, int y, float time, float timeScale, float startAngle, int width);

    void Draw() override;

    // The pie sectors (from, to) drawn now, as fractions of a clockwise turn.
    std::vector<std::pair<float, float>> sectors() const;
    const FPoint& getDrawPos() const { return drawPos; }

private:
    void drawSector(float from, float to) const;

    Render::Texture* texture;
    FPoint drawPos;
    float startAngle;
    int width;
};

} // namespace Stat

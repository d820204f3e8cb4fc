#pragma once
// A plus sign of the statistics sheet, drawn bar by bar: the horizontal bar ("#StatPlus1") from
// the left, then the vertical one ("#StatPlus2") from the top.
#include "Levels/StatTimedProcess.h"
#include "math/FPoint.h"

namespace Render {
class Texture;
}

namespace Stat {

class StatPlus : public StatTimedProcess
{
public:
    StatPlus(int x, int y, float time, float timeScale);

    void Draw() override;

    const FPoint& getPosition() const { return position; }

private:
    void drawWhole();

    Render::Texture* horizontal;
    Render::Texture* vertical;
    FPoint position;
};

} // namespace Stat

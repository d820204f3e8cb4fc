#pragma once
// A rule of the statistics sheet, revealed sideways from one end.
#include "Levels/StatTimedProcess.h"
#include "math/FPoint.h"

#include <string>

namespace Render {
class Texture;
}

namespace Stat {

class StatHorizontalRule : public StatTimedProcess
{
public:
    // (x, y): the middle of the rule's bottom edge.
    StatHorizontalRule(const std::string& textureId, int x, int y, float time, float timeScale, bool fromLeftToRight,
                       bool needPlaySound);

    void Update(float dt) override;
    void Draw() override;

    const FPoint& getDrawPos() const { return drawPos; }
    bool isFromLeftToRight() const { return fromLeftToRight; }

private:
    Render::Texture* texture;
    FPoint drawPos;
    bool needPlaySound;
    bool fromLeftToRight;
};

} // namespace Stat

#pragma once
// An animated symbol cut from the symbol sheet "#ReceiversSymbols" (52 × 52 cells, 19 to a row, on a
// 1024 × 512 texture): it loops through 40 consecutive cells from its first one, one loop per
// 1/0.7 seconds.
//   <Symbol name="sign" startFrame="19"/>
#include "Anim/Layered/LayerObject.h"

namespace Render {
class Texture;
}

class LoSymbol : public LayerObject
{
public:
    static constexpr int kCellSize = 52;
    static constexpr int kCellsPerRow = 19;
    static constexpr int kLoopCells = 40;
    static constexpr float kLoopsPerSecond = 0.7f;

    explicit LoSymbol(const TiXmlElement* element);

    void Draw() override;
    void Update(float dt) override;

    // The cell shown now.
    int currentCell() const;
    int getStartFrame() const { return startFrame; }
    float getTime() const { return time; }

private:
    Render::Texture* sheet = nullptr; // the resource manager's
    int startFrame = 0;
    float time = 0.0f;
};

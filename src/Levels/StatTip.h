#pragma once
// The tip of the statistics sheet, faded in: the text resource "Tip" followed by a number that
// walks through "NumOfTips" tips level by level.
#include "Levels/StatTimedProcess.h"
#include "math/FPoint.h"

#include <string>

class TText;

namespace Stat {

class StatTip : public StatTimedProcess
{
public:
    StatTip(int x, int y, float time, float timeScale);

    void Draw() override;

    // The tip's text resource for that absolute level number and tip count ("NumOfTips" of 0 or
    // less gives the first tip).
    static std::string tipId(int absoluteLevel, int tipCount, bool relax);
    const std::string& getTipId() const { return id; }

private:
    std::string id;
    TText* text;
    FPoint position;
};

} // namespace Stat

#pragma once
// A money figure of the statistics sheet: its digits roll in one at a time (from the right, or
// from the left with fromLeftToRight), each playing its digit animation, with a pause of 0.6 /
// speed between two digits. The figure may pulse, sound "TotalScoreAppear" and start one effect
// per digit as its effect phase passes 0.5 and 0.7.
#include "GUI/EffectsContainer.h"
#include "Levels/StatTimedProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace Render {
class Animation;
}

namespace Stat {

using DigitSet = std::vector<std::shared_ptr<Render::Animation>>;

class StatNumber : public StatTimedProcess
{
public:
    StatNumber(bool fromLeftToRight, int x, int y, int shift, int value, float time, float speed,
               const std::string& effectName, float pauseEff, const DigitSet* digitSet);

    void Update(float dt) override;
    void Draw() override;
    void ShowAtOnce() override;

    // The decimal digits of a value, least significant first (0 gives the one digit 0).
    static std::vector<int> digitsOf(int value);

    int getValue() const { return value; }
    int getCurrent() const { return current; }
    const std::vector<int>& getDigits() const { return digits; }
    float getEffectPhase() const { return effectPhase; }
    // The scale the digits are drawn with now (1, or a decaying pulse while the phase runs).
    float pulseScale() const;
    bool isSoundDone() const { return soundDone; }
    bool areEffectsDone() const { return effectsDone; }
    std::size_t effectCount() const { return effects.size(); }

private:
    void nextDigit();
    bool digitDone(int index) const;
    void drawDigits();
    // The sound and the effects, once the phase has passed their points.
    void fireEffects();
    void drawDigit(int digit, int frame, float x, float y);
    int frameCount(int digit) const;

    float x;
    float y;
    int value;
    std::vector<int> digits;
    int current;
    int shift;
    bool fromLeftToRight;
    EffectsContainer effects;
    float effectPhase;
    std::string effectName;
    const DigitSet* digitSet;
    bool soundDone;
    bool effectsDone;
};

} // namespace Stat

#pragma once
// A coin lying in the scene (type "Coin"): a click takes it at once and leaves a found-coin pile of
// 5 coins worth 25 on the desk, with the sound "ISpyCoinFound". Its clickable area is 1.3 times
// its picture about the centre.
#include "SceneObjects/ScenePickup.h"

class ISpyItemCoin : public ScenePickup
{
public:
    static constexpr float kHitScale = 1.3f;
    static constexpr int kPileAmount = 25;
    static constexpr int kPileCoins = 5;

    using ScenePickup::ScenePickup;

    bool OnClick(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;
    bool RunGlitter(const std::string& effectName) override { return glitterNoControl(effectName); }

private:
    // The coin's drawn centre in the field, its parent's carrying and turning included.
    FPoint drawnCentre();
};

/*
 * Settles an accepted click within one call: the coin is Gone at once, and its drawn centre places
 * both the effect and the money pile. A refused click changes nothing and is reported as not
 * taken.
 */
#include "SceneObjects/ISpyItemCoin.h"

#include "Levels/ISpyField.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelParameters.h"
#include "Levels/LevelScreenLink.h"
#include "Levels/LevelSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "math/MathUtils.h"

bool ISpyItemCoin::HitTest(const IPoint& point)
{
    // The inherited test reads the zoom members, so they are enlarged for this call and must be
    // restored before returning.
    const float savedX = xZoom;
    const float savedY = yZoom;
    xZoom *= kHitScale;
    yZoom *= kHitScale;
    const bool hit = ISpyPurchase::HitTest(point);
    xZoom = savedX;
    yZoom = savedY;
    return hit;
}

FPoint ISpyItemCoin::drawnCentre()
{
    FPoint c(GetPosition());
    if (parent)
    {
        const math::Vector3 t = parent->TransformChildPoint(FPoint(0.0f, 0.0f), rotateWithParent);
        const FPoint o(t.x, t.y);
        // Turns the position about the parent's offset: with o (100, 100), position (110, 100) and
        // 180 degrees it gives (90, 100).
        c = o + (c - o).Rotated(t.z * math::PI / 180.0f);
    }
    return c + FPoint(halfSize());
}

bool ISpyItemCoin::OnClick(const IPoint& point)
{
    if (!canTake(point))
        return false;
    if (isTutorialStep("") && !gameInfo.HintWasShowed("TrainISpyCoins"))
        sendToLevelScreen(Message("ShowTutorial", "TrainISpyCoins"));
    findState = Gone;
    noFlyingShadow = true;
    FPoint c = drawnCentre();
    runFieldEffect("FindCoin", c.Rounded());
    // The effect takes field coordinates; the pile's x needs the screen offset added, so this must
    // follow runFieldEffect.
    c.x += static_cast<float>(ISpyField::getScreenOffsetX());
    const IPoint pile = c.Rounded();
    if (field)
        field->getDesk().getLevelMoney().addPile(-1, kPileAmount, kPileCoins, pile.x, pile.y);
    levelSounds().PlaySample("ISpyCoinFound", false);
    addToLevelStat("coin", 1);
    KillGlitter();
    return true;
}

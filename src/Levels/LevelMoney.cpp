/*
 * Keeps the level's money: the amount earned, the counter that runs after it and the piles on the
 * desk. addSellMoney raises the total at once and notes the same sum as still to be shown; Update
 * works that remainder down, and Draw prints the total less the remainder. Piles are owned here
 * and found by key, and they leave the list in Update once they report that they are done.
 */
#include "Levels/LevelMoney.h"

#include "Levels/LevelDrawing.h"
#include "Render/ColorStack.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyText.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>

LevelMoney::LevelMoney()
{
    moneyTexture = leveldraw::picture("#ISpyMoney");
    moneyGlowTexture = leveldraw::picture("#ISpyMoneyGlow");
}

std::string LevelMoney::moneyText(int amount)
{
    return formatMoney(amount);
}

void LevelMoney::clear()
{
    sellMoney = 0;
    bonusMoney = 0;
    foundMoney = 0;
    pendingDisplay = 0.0f;
    displaySpeed = 0.0f;
    piles.clear();
}

void LevelMoney::addSellMoney(int money)
{
    sellMoney = math::saturatingAdd(sellMoney, money);
    // With 100 shown and 50 added, the counter reads 125 after half a second and 150 after one. A
    // further sale on the way sets a new speed from all that is still pending, so the full second
    // starts afresh.
    pendingDisplay += static_cast<float>(money);
    // The counter catches up within one second.
    displaySpeed = pendingDisplay;
}

int LevelMoney::getDisplayedMoney() const
{
    return math::saturatingSub(sellMoney, math::toIntClamped(pendingDisplay));
}

void LevelMoney::addPile(int key, int amount, int coinCount, int x, int y)
{
    piles.push_back(std::make_unique<MoneyPile>(key, amount, coinCount, x, y));
}

// If piles share a key, the oldest is found. The pointer stays owned by the list and is good only
// until Update or clear removes the pile.
MoneyPile* LevelMoney::findPile(int key) const
{
    for (const std::unique_ptr<MoneyPile>& pile : piles)
        if (pile->getKey() == key)
            return pile.get();
    return nullptr;
}

void LevelMoney::setPileHover(int key, bool on)
{
    if (MoneyPile* pile = findPile(key))
        pile->setHover(on);
}

bool LevelMoney::clickPile(int key)
{
    MoneyPile* pile = findPile(key);
    return pile && pile->click();
}

void LevelMoney::clickAll()
{
    for (const std::unique_ptr<MoneyPile>& pile : piles)
        pile->click();
}

void LevelMoney::collectAll()
{
    // Paying does not take a pile off the list; that is left to Update.
    for (const std::unique_ptr<MoneyPile>& pile : piles)
        pile->payAll();
}

void LevelMoney::Update(float dt)
{
    // Each pile is updated exactly once, inside the test that also decides its removal.
    std::erase_if(piles, [dt](const std::unique_ptr<MoneyPile>& pile) { return pile->Update(dt) == 0; });
    // The clamp keeps a long frame from carrying the counter past the total.
    if (pendingDisplay > 0.0f)
        pendingDisplay = std::max(0.0f, pendingDisplay - displaySpeed * dt);
}

void LevelMoney::Draw()
{
    Render::BindFont("BigMoney");
    Render::PrintStringXY(115, 7, std::to_string(getDisplayedMoney()), 1.0f, 1, false, true);
    for (const std::unique_ptr<MoneyPile>& pile : piles)
        pile->Draw();
}

int LevelMoney::calcTimeBonus(float fraction) const
{
    VariableSet& parameters = gameInfo.getISpyParameters();
    const int most = parameters.getInt("Money_Max_Time_Bonus");
    const int quantum = parameters.getInt("Money_Quantum_Time_Bonus");
    // A quantum of zero would divide by zero below, and a fraction that is not finite has no
    // meaningful bonus.
    if (quantum <= 0 || !std::isfinite(fraction))
        return 0;
    // Part quanta are rounded up: with a maximum of 100, a quantum of 30 and a fraction of 0.5, 50
    // / 30 gives 2 quanta, a bonus of 60.
    const float quanta = std::ceil(static_cast<float>(most) * fraction / static_cast<float>(quantum));
    return math::saturatingMul(quantum, math::roundToIntClamped(quanta));
}

void LevelMoney::drawChip(const IPoint& position, float size)
{
    leveldraw::MatrixScope matrix;
    // Translating before scaling keeps the position itself unscaled, so the chip grows about its
    // centre.
    leveldraw::translate(static_cast<float>(position.x), static_cast<float>(position.y));
    leveldraw::scale(size);
    leveldraw::drawCentered(moneyTexture);
    // The glow appears only above normal size: none at 1, alpha 0.25 at 1.25, and no more than 0.4
    // from 1.4 on.
    Render::BeginAlpha(std::clamp(size - 1.0f, 0.0f, 0.4f));
    Render::device->SetBlendMode(Render::BLEND_ADD);
    leveldraw::drawCentered(moneyGlowTexture);
    // Additive blending would otherwise carry over to whatever is drawn next.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::EndAlpha();
}

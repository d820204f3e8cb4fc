#pragma once
// The money earned in the running level, a member of the customers' desk: the counter in the desk's
// top corner (it counts up to a new sum within a second) and the money piles that served customers
// leave and found coins make. The level-end tally reads the counters and the time bonus.
#include "Levels/MoneyPile.h"
#include "math/CheckedMath.h"
#include "math/IPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace Render {
class Texture;
}

class LevelMoney
{
public:
    LevelMoney();
    LevelMoney(const LevelMoney&) = delete;
    LevelMoney& operator=(const LevelMoney&) = delete;

    // "MoneyPrefix" + the amount + "MoneySuffix" (a missing text reads empty).
    static std::string moneyText(int amount);

    // Every counter back to 0; every pile is gone.
    void clear();
    void addSellMoney(int money);
    // Amounts come from the level's parameters: sums stick at the int limits.
    void addBonus(int money) { bonusMoney = math::saturatingAdd(bonusMoney, money); }
    void addFoundMoney(int money) { foundMoney = math::saturatingAdd(foundMoney, money); }
    int getSellMoney() const { return sellMoney; }
    int getBonus() const { return bonusMoney; }
    int getFoundMoney() const { return foundMoney; }
    int getTotal() const { return math::saturatingAdd(math::saturatingAdd(sellMoney, bonusMoney), foundMoney); }
    // What the counter shows now.
    int getDisplayedMoney() const;

    // A new pile: key the owner's key (a customer's y, −1 for a coin found in the scene).
    void addPile(int key, int amount, int coinCount, int x, int y);
    // The first pile of that key.
    void setPileHover(int key, bool on);
    // False when there is no pile of that key or it cannot be clicked yet.
    bool clickPile(int key);
    void clickAll();
    // Every coin that carries an amount pays it now; the piles stay.
    void collectAll();

    void Update(float dt);
    void Draw();
    // The time bonus for the share of the level's time left: the most bonus ("Money_Max_Time_Bonus")
    // times the share, rounded up to whole quanta ("Money_Quantum_Time_Bonus"). No quantum, no bonus.
    int calcTimeBonus(float fraction) const;
    // The money icon of the statistics panel's flying chips, glowing as it grows past size 1.
    void drawChip(const IPoint& position, float size);

    const std::vector<std::unique_ptr<MoneyPile>>& getPiles() const { return piles; }

private:
    MoneyPile* findPile(int key) const;

    int sellMoney = 0;
    int bonusMoney = 0;
    int foundMoney = 0;
    float pendingDisplay = 0.0f;
    float displaySpeed = 0.0f;
    Render::Texture* moneyTexture = nullptr;
    Render::Texture* moneyGlowTexture = nullptr;
    std::vector<std::unique_ptr<MoneyPile>> piles;
};

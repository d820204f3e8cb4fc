#pragma once
// The coins a served customer leaves on the desk (4, or 8 on a collector level), or the five coins
// of a coin found in the scene (key −1). The coins drop in one after another; the pile jumps and
// sparkles now and then, and once clicked its coins fly to the counter, the last one first, 0.1 s
// apart. A found coin's pile flies at once.
#include "GUI/EffectsContainer.h"
#include "Levels/MoneyCoin.h"
#include "math/IPoint.h"

#include <memory>
#include <vector>

class MoneyPile
{
public:
    static constexpr int kFoundCoinKey = -1;
    static constexpr float kHoverGlow = 0.2f;

    // key: the owner's key (the customer's y); coinCount 4 or 8 for customers, 5 for found coins.
    MoneyPile(int key, int amount, int coinCount, int x, int y);
    MoneyPile(const MoneyPile&) = delete;
    MoneyPile& operator=(const MoneyPile&) = delete;

    // False while the coins are still falling or when it was already clicked.
    bool click();
    // The number of coins left.
    int Update(float dt);
    void Draw();
    // Every coin that still carries an amount pays it now.
    void payAll();

    int getKey() const { return key; }
    bool isCollected() const { return collected; }
    float getTime() const { return time; }
    void setHover(bool on) { hover = on; }
    bool isHovered() const { return hover; }
    float getHoverGlow() const { return hoverGlow; }
    float getJumpTimer() const { return jumpTimer; }
    float getGlitterTimer() const { return glitterTimer; }
    const std::vector<std::unique_ptr<MoneyCoin>>& getCoins() const { return coins; }
    const IPoint& getPosition() const { return position; }

private:
    void addCoin(int x, int y, float delay, float spin = 0.0f, bool withTrail = false, int amount = 0);
    void addFoundCoins(int amount, int x, int y);
    void sendCoinsFlying();
    void updateJump(float dt);
    void updateGlitter(float dt);

    int key;
    bool hover = false;
    std::vector<std::unique_ptr<MoneyCoin>> coins;
    float time = 0.0f;
    float hoverGlow = 0.0f;
    float jumpTimer;
    float glitterTimer;
    bool collected = false;
    IPoint position;
    EffectsContainer effects;
};

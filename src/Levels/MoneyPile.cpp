/*
 * Runs one pile of coins from dropping in to flying away. The constructor sets a negative time
 * that Update() counts up; click() is refused until it reaches zero, then sets time back to 0 so
 * that the next Update() launches the coins. The jump and glitter timers run only before the pile
 * is collected, and each pushes the other back when it fires. Update() erases the coins that
 * report they are done and returns how many remain.
 */
#include "Levels/MoneyPile.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/GameState/GameInfo.h"
#include "math/Random.h"

#include <algorithm>

namespace {

float randomShare()
{
    return static_cast<float>(math::rand()) / 32768.0f;
}

// The four coins' jump heights and swings.
constexpr float kJumps[4][2] = {{40.0f, 30.0f}, {40.0f, -30.0f}, {60.0f, 40.0f}, {80.0f, -50.0f}};

} // namespace

MoneyPile::MoneyPile(int key, int amount, int coinCount, int x, int y)
    : key(key), jumpTimer(10.0f + randomShare() * 10.0f), glitterTimer(15.0f + randomShare() * 10.0f), position(x, y)
{
    // Only the first coin gets the amount, so the pile pays once; sendCoinsFlying() gives that
    // coin the longest count.
    if (coinCount == 4)
    {
        addCoin(x + 100, y + 11, 2.0f, 0.0f, true, amount);
        addCoin(x + 68, y + 11, 2.1f);
        addCoin(x + 68, y + 15, 2.2f);
        addCoin(x + 90, y + 20, 2.3f, -20.0f, true);
        // Minus the last coin's delay: clicks are refused until those 2.3 s are over.
        time = -2.3f;
    }
    else if (coinCount == 8)
    {
        addCoin(x + 100, y + 3, 2.0f, 0.0f, true, amount);
        addCoin(x + 68, y + 3, 2.1f);
        addCoin(x + 100, y + 7, 2.2f);
        addCoin(x + 68, y + 7, 2.3f);
        addCoin(x + 100, y + 11, 2.4f);
        addCoin(x + 68, y + 11, 2.5f);
        addCoin(x + 68, y + 15, 2.6f);
        addCoin(x + 90, y + 20, 2.7f, -20.0f, true);
        time = -4.0f;
    }
    if (key == kFoundCoinKey)
        addFoundCoins(amount, x, y);
}

void MoneyPile::addCoin(int x, int y, float delay, float spin, bool withTrail, int amount)
{
    coins.push_back(std::make_unique<MoneyCoin>(x, y, delay, spin, withTrail, amount, false));
}

void MoneyPile::addFoundCoins(int amount, int x, int y)
{
    for (int i = 0; i < 5; ++i)
        coins.push_back(std::make_unique<MoneyCoin>(x - 17, y - 16, 0.0f, 0.0f, i % 2 == 0, i == 0 ? amount : 0, true));
    collected = true;
    sendCoinsFlying();
}

// The last coin leaves first, one every 0.1 s; each flies during the last half second of its count.
void MoneyPile::sendCoinsFlying()
{
    const auto n = static_cast<int>(coins.size());
    // With four coins the counts are 1.8, 1.6, 1.4 and 1.2, from the first coin to the last.
    for (int i = 0; i < n; ++i)
        coins[static_cast<std::size_t>(i)]->startFlight(static_cast<float>(n - i) * 0.2f + 1.0f);
}

bool MoneyPile::click()
{
    if (time < 0.0f || collected)
        return false;
    levelSounds().PlaySample("ISpyMoneyClick", false);
    collected = true;
    hover = false;
    time = 0.0f;
    return true;
}

void MoneyPile::payAll()
{
    for (const std::unique_ptr<MoneyCoin>& coin : coins)
        coin->payOut();
}

int MoneyPile::Update(float dt)
{
    updateJump(dt);
    updateGlitter(dt);
    time += dt;
    // After click() this holds on one update only: with dt 0.02, time is 0.02 on the first and
    // 0.04 on the second.
    if (collected && time > 0.0f && time <= dt)
    {
        levelSounds().PlaySample("FlyISpyMoney", false);
        sendCoinsFlying();
    }
    // The glow doubles as the alpha of the frames: it climbs to 0.2 in 0.2 s and falls back as
    // fast.
    hoverGlow = hover ? std::min(kHoverGlow, hoverGlow + dt) : std::max(0.0f, hoverGlow - dt);
    std::erase_if(coins, [dt](const std::unique_ptr<MoneyCoin>& coin) { return coin->Update(dt); });
    return static_cast<int>(coins.size());
}

void MoneyPile::updateJump(float dt)
{
    if (collected || jumpTimer <= 0.0f)
        return;
    jumpTimer -= dt;
    if (jumpTimer >= 0.0f)
        return;
    levelSounds().PlaySample("ISpyMoneyJump", false);
    // Keeps the next sparkle at least 1 s away from this jump.
    glitterTimer = std::max(glitterTimer, 1.0f);
    jumpTimer = math::RandomFloatRange(10.0f, 20.0f);
    // kJumps has rows for four coins only, so an eight-coin pile makes the sound without moving.
    if (coins.size() != 4)
        return;
    for (std::size_t i = 0; i < 4; ++i)
        coins[i]->startJump(kJumps[i][0], kJumps[i][1]);
}

void MoneyPile::updateGlitter(float dt)
{
    if (glitterTimer <= 0.0f || collected || !gameInfo.getGlobalBool("ISpyHint", false))
        return;
    glitterTimer -= dt;
    if (glitterTimer >= 0.0f)
        return;
    // In the same way, a sparkle holds the next jump off for at least 4 s.
    jumpTimer = std::max(jumpTimer, 4.0f);
    glitterTimer = 20.0f + randomShare() * 10.0f;
    if (ParticleEffect* glitter = effects.AddEffect("glitter"))
    {
        glitter->SetPosition(FPoint(static_cast<float>(position.x + 83), static_cast<float>(position.y + 32)));
        glitter->Reset();
    }
}

void MoneyPile::Draw()
{
    for (const std::unique_ptr<MoneyCoin>& coin : coins)
        coin->Draw();
    if (hoverGlow > 0.0f)
    {
        Render::device->SetBlendMode(Render::BLEND_ADD);
        Render::BeginAlpha(hoverGlow);
        for (const std::unique_ptr<MoneyCoin>& coin : coins)
            coin->DrawFrame();
        Render::EndAlpha();
        // Ends the additive mode here, so that it does not carry over to what is drawn next.
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
    effects.Draw();
}

/*
 * Keeps the cash as two numbers: target, the real amount, and shown, the one on display. Add,
 * Spend and Set change target and store it at once, so the saved cash never waits for the
 * animation. Update moves shown toward target and runs the flash and glow. Each Update that runs
 * uses up a permission that only Draw at the rest position renews, so the two calls must
 * alternate.
 */
#include "Shop/MoneyCounter.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyText.h"
#include "GUI/WidgetSound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr float kCountUpStep = 0.025f;
constexpr float kCountDownStep = 0.015f;
constexpr const char* kCashFont = "Stat_Text";
// In the money panel: the coin near its left end, the amount right-aligned before the "Look"
// button. Amounts of up to six digits fit between them at full size; a longer one is drawn smaller
// rather than over the coin.
constexpr int kCoinX = 14;
constexpr int kCoinY = 27;
constexpr int kCoinGap = 4;
constexpr int kAmountRight = 155;
constexpr int kAmountBaseline = 29;

// Absurd amounts stop at the ends of the int range instead of wrapping round.
int addCash(int cash, std::int64_t amount)
{
    return static_cast<int>(std::clamp<std::int64_t>(cash + amount, INT_MIN, INT_MAX));
}

} // namespace

MoneyCounter::MoneyCounter()
{
    signTexture = Core::ResourceManagerImpl::instance().getTexture("#SignMoney", true);
    if (signTexture)
    {
        signTexture->setFilter(true);
        signTexture->setAddressMode(1);
    }
    Reload();
    // Starting with both numbers equal avoids counting up from 0 when the counter is made.
    shown = target;
}

void MoneyCounter::store()
{
    gameInfo.setLocalInt("Cash", target);
}

void MoneyCounter::Add(int amount, float newDelay)
{
    delay = newDelay;
    target = addCash(target, amount);
    // A gain of 10 adds 0.1 to the glow; from no glow, a gain of 33 or more reaches the cap.
    glowAlpha = std::min(glowAlpha + static_cast<float>(amount) / 100.0f, 0.33f);
    glowLevel = std::min(glowLevel + 0.045f, 1.35f);
    store();
}

void MoneyCounter::Spend(int amount, float newDelay)
{
    // The amount is widened before the minus sign, because the negative of INT_MIN does not fit an
    // int.
    target = addCash(target, -static_cast<std::int64_t>(amount));
    delay = newDelay;
    store();
}

void MoneyCounter::Set(int value)
{
    flash = 0.0f;
    target = value;
    store();
}

void MoneyCounter::Reload()
{
    flash = 0.0f;
    target = gameInfo.getLocalInt("Cash", gameInfo.getGlobalInt("StartCash", 0));
}

void MoneyCounter::ReloadAndShow()
{
    Reload();
    shown = target;
}

void MoneyCounter::Update(float dt)
{
    if (!updateEnabled)
        return;
    // Cleared before the delay is looked at, so the delay too runs only in frames that follow a
    // draw at rest.
    updateEnabled = false;
    if (delay > 0.0f)
    {
        delay -= dt;
        return;
    }
    // The flash climbs to 0.5 and holds there, at its brightest, while the number counts; then it
    // runs on to 1 as it fades, and resets.
    if (shown != target)
        flash = std::min(flash + dt, 0.5f);
    else if (flash > 0.0f)
    {
        flash += dt;
        if (flash > 1.0f)
            flash = 0.0f;
    }
    if (shown != target)
        countStep(dt);
    // The glow fades over the frames after a gain (one decay step per update).
    if (glowLevel > 1.0f || glowAlpha > 0.0f)
    {
        glowLevel = std::max(glowLevel - 0.35f * dt, 1.0f);
        glowAlpha = std::max(glowAlpha - 0.4f * dt, 0.0f);
    }
}

void MoneyCounter::countStep(float dt)
{
    stepTimer += dt;
    const float interval = target > shown ? kCountUpStep : kCountDownStep;
    if (stepTimer <= interval)
        return;
    // One step per update at most: the rest of a long frame stays for the next ones.
    stepTimer -= interval;
    // Taken in 64 bits, since two ints at opposite ends of the range differ by more than an int
    // holds.
    const std::int64_t difference = static_cast<std::int64_t>(target) - shown;
    // From 0 to 125 the steps are 12, then 113 / 10 = 11, and so on. The division keeps the sign
    // and cannot overshoot; from a rest of 10 it goes one by one.
    if (difference > 10 || difference < -10)
        shown = static_cast<int>(shown + difference / 10);
    else
        shown += difference > 0 ? 1 : -1;
    GUI::playSample("ChangeMoney");
}

void MoneyCounter::printAmount(const IPoint& at) const
{
    const std::string amount = formatMoney(shown);
    const int coinWidth = signTexture ? signTexture->getBitmapRect().width : 0;
    // A coin 30 wide leaves 155 - 14 - 30 - 4 = 107, so an amount 214 wide is drawn at half size.
    const int room = kAmountRight - kCoinX - coinWidth - kCoinGap;
    const int width = Render::getStringWidthInFont(amount, kCashFont);
    const float scale = width > room ? static_cast<float>(room) / static_cast<float>(width) : 1.0f;
    Render::BindFont(kCashFont);
    Render::PrintString(at, amount, scale, 1, false);
}

void MoneyCounter::Draw(const FPoint& origin)
{
    const IPoint p = origin.Rounded();
    if (signTexture)
        signTexture->DrawAtPoint(IPoint(p.x + kCoinX, p.y + kCoinY));
    const IPoint textAt(p.x + kAmountRight, p.y + kAmountBaseline);
    printAmount(textAt);
    // The glow wins over the flash, so at most one extra print lies over the amount.
    if (delay <= 0.0f && (glowAlpha > 0.0f || glowLevel > 1.0f))
    {
        Render::BeginAlpha(glowAlpha);
        Render::device->SetBlendMode(2);
        printAmount(textAt);
        Render::device->SetBlendMode(0);
        Render::EndAlpha();
    }
    else if (flash > 0.0f)
    {
        // Near flash 1 the sine can fall just below zero through rounding, hence the lower bound.
        const float a = std::max(0.7f * std::sin(static_cast<float>(M_PI) * flash), 0.0f);
        Render::device->SetBlendMode(2);
        Render::BeginAlpha(a);
        printAmount(textAt);
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
    }
    // The comparison is exact: a panel that stops a fraction away from rest leaves the counter
    // standing.
    if (origin.x == rest.x && origin.y == rest.y)
        updateEnabled = true;
}

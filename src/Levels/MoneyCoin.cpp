/*
 * Moves, draws and pays out a single coin. Update is a state machine around one countdown,
 * coinTime, which holds the wait in seconds and then runs from 1 to 0 for the drop and again for
 * the flight. The constructor builds splines over that countdown, so their key at 1 is the start
 * of a movement and their key at 0 its end. Lying lasts until startFlight() is called from
 * outside, and arriving sends the amount to the level screen.
 */
#include "Levels/MoneyCoin.h"

#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelMoney.h"
#include "Levels/LevelScreenLink.h"
#include "Levels/OwnedEffect.h"
#include "Render/Animations/Animation.h"
#include "Render/ColorStack.h"
#include "Shop/LetterText.h"
#include "math/MathUtils.h"
#include "math/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Where every flight ends: the money icon beside the counter.
constexpr float kCounterX = 25.0f;
constexpr float kCounterY = 4.0f;
// The "+money" text's letters, and how long it stays.
constexpr float kTextAppear = 0.3f;
constexpr float kTextShow = 1.0f;

void setKeys(TimedSpline& track, std::initializer_list<std::pair<float, float>> keys)
{
    for (const auto& [time, value] : keys)
        track.addKey(time, value);
    track.CalculateGradient();
}

} // namespace

MoneyCoin::MoneyCoin(int x, int y, float delay, float spin, bool withTrail, int amount, bool arcPath)
    : start(x, y), drawX(static_cast<float>(x)), drawY(static_cast<float>(y) + kDropHeight), coinTime(delay),
      spin(spin), amount(amount), arcPath(arcPath), withTrail(withTrail)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    animation = resources.getAnimation("ISpyMoneyAnim");
    // Without the animation the size stays 0 and no picture is drawn, but the coin still flies and
    // pays.
    if (animation)
    {
        w = animation->getFrameWidth();
        h = animation->getFrameHeight();
    }
    flameTexture = leveldraw::picture("#CoinFlame");
    // The order matters: the trail samples the finished path tracks and uses the picture's size.
    buildTracks(x, y);
    if (withTrail)
        buildTrail(x, y);
}

// Defined here, where the effect and text types are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
MoneyCoin::~MoneyCoin() = default;

void MoneyCoin::buildTracks(int x, int y)
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    // Read backwards: the drop starts at frame 6 and ends at 10, where the flight of a pile's coin
    // takes over.
    setKeys(dropFrames, {{0.0f, 10.0f}, {0.5f, 13.0f}, {1.0f, 6.0f}});
    setKeys(flightFrames, {{0.0f, 63.0f}, {0.3f, 63.0f}, {1.0f, arcPath ? 0.0f : 10.0f}});
    setKeys(flightScale, {{0.0f, 0.74f}, {0.4f, 0.5f}, {1.0f, arcPath ? 0.68f : 1.0f}});
    if (!arcPath)
    {
        // The coin passes the key at 0.67 first: from y 300 it goes to 330, then to about 203,
        // then to the counter.
        setKeys(pathX, {{0.0f, kCounterX}, {0.33f, y < 170 ? 160.0f : 130.0f}, {0.67f, 160.0f}, {1.0f, fx}});
        setKeys(pathY, {{0.0f, kCounterY}, {0.33f, (fy + 5.0f) / 1.5f}, {0.67f, fy + 30.0f}, {1.0f, fy}});
        return;
    }
    // Found coins bend to one side of the straight line to the counter: below y 300 one way,
    // above it the other.
    const float dx = (kCounterX - fx) / 3.0f;
    const float dy = (5.0f - fy) / 3.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Limits the bend to 75 units at p1 and 82.5 at p2. From (325, 5), dx is -100 and dy 0, so k
    // is 0.75, p1 is (125, 80) and p2 (225, 87.5). The test avoids dividing by 0 for a coin that
    // starts at the target.
    const float k = length > 0.0f ? std::min(0.8f, 75.0f / length) : 0.8f;
    const float side = y <= 299 ? 1.0f : -1.0f;
    const FPoint p1(fx + 2.0f * dx + side * k * dy, fy + 2.0f * dy - side * k * dx);
    const FPoint p2(fx + dx + side * 1.1f * k * dy, fy + dy - side * 1.1f * k * dx);
    setKeys(pathX, {{0.0f, kCounterX}, {0.33f, p1.x}, {0.67f, p2.x}, {1.0f, fx}});
    setKeys(pathY, {{0.0f, kCounterY}, {0.33f, p1.y}, {0.67f, p2.y}, {1.0f, fy}});
}

void MoneyCoin::buildTrail(int x, int y)
{
    // The path holds the picture's corner; half its size moves the ribbon to the coin's middle.
    const float hw = static_cast<float>(w / 2);
    const float hh = static_cast<float>(h / 2);
    trail.AddPoint(static_cast<float>(x) + hw, static_cast<float>(y) + hh, kTrailWidth);
    trail.AddPoint(pathX.getValue(0.67f) + hw, pathY.getValue(0.67f) + hh, kTrailWidth);
    trail.AddPoint(pathX.getValue(0.33f) + hw, pathY.getValue(0.33f) + hh, kTrailWidth);
    trail.AddPoint(kCounterX + hw, kCounterY + hh, kTrailWidth);
    trail.Build(kTrailColumns, flameTexture);
    trail.SetHighlight(1.0f);
    for (int column = 0; column < 3; ++column)
        trail.SetColumnColor(column, 0x00FFFFFFu);
}

void MoneyCoin::startFlight(float countdown)
{
    // Any state is left at once, even a wait or a drop. A countdown of 1 leaves immediately; 1.5
    // holds the coin at its start for a quarter of a second, since the flight uses up 2 per
    // second.
    coinState = Flying;
    coinTime = countdown;
}

void MoneyCoin::startJump(float height, float swing)
{
    jump = 1.0f;
    jumpHeight = height;
    jumpSwing = swing;
}

bool MoneyCoin::Update(float dt)
{
    age += dt;
    if (jump > 0.0f)
        jump -= kJumpSpeed * dt;
    // The effect and the text advance in every state because they can outlast the flight; an
    // arrived coin reports true once both are gone.
    advanceOwnedEffect(trailEffect, dt);
    if (text)
    {
        text->Update(dt);
        if (text->IsFinished())
            text.reset();
    }
    switch (coinState)
    {
    case Waiting:
        coinTime -= dt;
        if (coinTime <= 0.0f)
        {
            coinState = Dropping;
            // From here coinTime is no longer seconds but the share of the drop still to go, used
            // up in a quarter of a second.
            coinTime = 1.0f;
        }
        break;
    case Dropping: updateDrop(dt); break;
    case Flying: updateFlight(dt); break;
    case Arrived: return !text && !trailEffect;
    default: break;
    }
    return false;
}

void MoneyCoin::updateDrop(float dt)
{
    coinTime -= kDropSpeed * dt;
    if (coinTime <= 0.0f)
    {
        // Clamped before the values below are read, so the coin ends fully opaque.
        coinTime = 0.0f;
        coinState = Lying;
    }
    alpha = 1.0f - coinTime;
    drawY = math::easeOutQuad(coinTime) * kDropHeight + static_cast<float>(start.y);
    frame = math::toIntClamped(std::floor(dropFrames.getValue(coinTime)));
}

void MoneyCoin::beginFlight()
{
    flightBegun = true;
    if (!withTrail)
        return;
    // The text reads the amount before payOut() clears it; a coin that was already collected shows
    // none.
    if (amount > 0)
    {
        text = std::make_unique<LetterText>("+" + LevelMoney::moneyText(amount), start + IPoint(10, 35), IPoint(0, 0),
                                            nullptr, kTextAppear, kTextShow);
        text->SetFont("BigMoney");
        text->SetAnimation(10);
    }
    trailEffect = startOwnedEffect("CoinsTrain", FPoint(static_cast<float>(start.x + w / 2),
                                                        static_cast<float>(start.y + h / 2)));
}

void MoneyCoin::updateFlight(float dt)
{
    coinTime -= kFlightSpeed * dt;
    // Comes before the arrival test, so a flight that ends within one long frame still shows its
    // text.
    if (!flightBegun)
        beginFlight();
    if (coinTime <= 0.0f)
    {
        arrive();
        return;
    }
    // While the countdown is above 1 the coin waits at the start of its path.
    const float t = std::min(coinTime, 1.0f);
    frame = math::toIntClamped(std::floor(flightFrames.getValue(t)));
    drawX = pathX.getValue(t);
    drawY = pathY.getValue(t);
    // Fades over the last tenth of the track: t 0.05 gives 0.5.
    alpha = std::min(10.0f * t, 1.0f);
    scale = flightScale.getValue(t);
    if (withTrail)
    {
        trail.SetHighlight(t);
        if (trailEffect)
            trailEffect->SetPosition(FPoint(drawX + static_cast<float>(w / 2), drawY + static_cast<float>(h / 2)));
    }
    // Turns the coin upright without overshooting 0. A flight from countdown 1 takes half a second
    // and so removes up to 50 degrees.
    spin = spin > 0.0f ? std::max(0.0f, spin - kSpinReturn * dt) : std::min(0.0f, spin + kSpinReturn * dt);
}

void MoneyCoin::arrive()
{
    payOut();
    alpha = 0.0f;
    coinState = Arrived;
    if (!trailEffect)
        return;
    trail.SetHighlight(0.0f);
    trailEffect->Finish();
    // The last flying frame stopped short of the counter, so the effect is put on the path's end.
    trailEffect->SetPosition(FPoint(pathX.getValue(0.0f) + static_cast<float>(w / 2),
                                    pathY.getValue(0.0f) + static_cast<float>(h / 2)));
}

void MoneyCoin::payOut()
{
    if (amount == 0)
        return;
    // The message takes the amount before it is cleared, and the clearing comes before the
    // sending, so a handler that reaches this coin again finds 0.
    Message message("AddISpyMoney");
    message.getVariables().setInt("money", amount);
    // A coin pays once: the level end collects every pile and then clicks them all.
    amount = 0;
    sendToLevelScreen(message);
}

void MoneyCoin::Draw()
{
    // Drawn outside the coin's alpha, so the ribbon and the effect can remain after the coin has
    // vanished.
    if (trailEffect)
    {
        if (flameTexture)
            flameTexture->Bind(0, 0);
        trail.Draw();
        trailEffect->Draw();
    }
    Render::BeginAlpha(alpha);
    // The tutorial's first money step makes the coins glow.
    if (isTutorialStep("TrainISpyHello2"))
        drawPicture(std::fabs(std::sin(3.0f * age)) * 0.5f);
    else
    {
        // Keeps the glow's phase at 0 until the tutorial step begins, so the glow starts dark.
        age = 0.0f;
        drawPicture(0.0f);
    }
    Render::EndAlpha();
    if (text)
        text->Draw();
}

void MoneyCoin::DrawFrame()
{
    Render::BeginAlpha(alpha);
    drawPicture(0.0f);
    Render::EndAlpha();
}

void MoneyCoin::drawPicture(float glowAlpha)
{
    if (!animation)
        return;
    animation->setFrame(frame);
    // A parabola that is 0 at both ends of the jump and 0.25 in the middle: a jumpHeight of 40
    // lifts the coin by at most 10, and the swing follows the same curve.
    const float e = jump > 0.0f ? jump * (1.0f - jump) : 0.0f;
    leveldraw::MatrixScope matrix;
    // Moving to the picture's centre first makes it scale and turn about its middle.
    leveldraw::translate(drawX + static_cast<float>(w / 2), drawY + static_cast<float>(h / 2) + jumpHeight * e);
    leveldraw::scale(scale);
    leveldraw::rotate(spin + jumpSwing * e);
    const IPoint corner(-w / 2, -h / 2);
    animation->DrawAt(corner);
    // Leaving here keeps the blend mode as the caller set it, which DrawFrame() relies on.
    if (glowAlpha <= 0.0f)
        return;
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::BeginAlpha(glowAlpha);
    animation->DrawAt(corner);
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

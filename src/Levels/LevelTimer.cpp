/*
 * Counts a level's time, ends the level at the limit and draws the time as a clock. Update runs
 * the intro first, then adds time and compares it with the warning and the limit; stopping freezes
 * the result in final, which the remaining fraction reads. Drawing turns the time into one
 * fraction of a turn that the fill, the glow, the digits and the arrow share. setPictures() must
 * run before drawing shows anything, and reset() before each level.
 */
#include "Levels/LevelTimer.h"

#include "Core/App/Message.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelScreenLink.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Shell/GameState/GameInfo.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The point where the direction of a turn's fraction (0 straight up, clockwise) leaves the unit
// square centred at (0.5, 0.5).
FPoint borderPoint(float fraction)
{
    // Fraction 0.25 gives angle 0, the right-hand side; subtracting makes growing fractions run
    // clockwise.
    const float angle = (0.25f - fraction) * 2.0f * math::PI;
    float x = std::cos(angle);
    float y = std::sin(angle);
    const float larger = std::max(std::fabs(x), std::fabs(y));
    if (larger > 0.5f)
    {
        // Scaling by the larger part moves the point onto the border: fraction 0.125 gives (0.707,
        // 0.707), which becomes (0.5, 0.5) and so the corner (1, 1).
        x *= 0.5f / larger;
        y *= 0.5f / larger;
    }
    return FPoint(x + 0.5f, y + 0.5f);
}

// The corners of the eight octants, clockwise from straight up, back to the start.
const std::array<FPoint, 9> kOctantCorners = {
    FPoint(0.5f, 1.0f), FPoint(1.0f, 1.0f), FPoint(1.0f, 0.5f), FPoint(1.0f, 0.0f), FPoint(0.5f, 0.0f),
    FPoint(0.0f, 0.0f), FPoint(0.0f, 0.5f), FPoint(0.0f, 1.0f), FPoint(0.5f, 1.0f),
};

} // namespace

void LevelTimer::setPictures()
{
    faceTexture = leveldraw::picture("#iSpyClock");
    digitsTexture = leveldraw::picture("#iSpyClockDigits");
    fillTexture = leveldraw::picture("#iSpyClockFill");
    arrowTexture = leveldraw::picture("#iSpyClockArrow");
    pulseTexture = leveldraw::picture("#iSpyClockPulsation");
    relaxTexture = leveldraw::picture("#Flower");
    relaxPos = IPoint(15, 407);
    pos = IPoint(15, 407);
    arrowPivot = IPoint(arrowTexture ? arrowTexture->width / 2 : 0, 2);
    pulseRateLow = 1.5f;
    pulseRateHigh = 2.5f;
}

void LevelTimer::reset()
{
    elapsed = 0.0f;
    final = 0.0f;
    stopped = false;
    chipShown = false;
    warned = false;
    introProgress = 0.0f;
    intro = true;
    limit = gameInfo.getISpyParameters().getFloat("Level_Time_Limit");
    // An infinite limit would pass hasLimit() and make limit - warning in the pulse NaN, so it
    // counts as no limit.
    if (!std::isfinite(limit))
        limit = 0.0f;
    warning = kWarningShare * limit;
}

void LevelTimer::Update(float dt)
{
    if (intro)
    {
        introProgress += kIntroSpeed * dt;
        if (introProgress >= 1.0f)
        {
            // Progress goes back to 0 before the test below, so the frame that ends the intro adds
            // no time.
            intro = false;
            introProgress = 0.0f;
        }
        // The clock already counts during the second half of the intro.
        if (introProgress > 0.5f)
            elapsed += dt;
        // Neither the warning nor the level's end can come during the intro.
        return;
    }
    countTime(dt);
    checkLimit();
}

void LevelTimer::countTime(float dt)
{
    if (levelState == LevelPlaying && isTutorialStep(""))
        elapsed += dt;
    // With a limit of 120, passing 90 puts the time somewhere between 80 and 100; a draw above 90
    // is replaced at the next update.
    if (gameInfo.isRelaxMode() && elapsed > kRelaxPullBack * limit)
        elapsed = math::RandomFloatRange(limit * 2.0f / 3.0f, limit * 5.0f / 6.0f);
}

void LevelTimer::checkLimit()
{
    // Without this, a limit of 0 would end the level on the first counted frame.
    if (!hasLimit())
        return;
    const bool relax = gameInfo.isRelaxMode();
    if (elapsed > limit && !stopped)
    {
        if (relax)
        {
            final = elapsed;
            return;
        }
        // The limit, not the overshooting elapsed time, makes the remaining fraction exactly 0.
        // Setting stopped before sending means that a stop() called while the message is handled
        // leaves final alone.
        final = limit;
        stopped = true;
        sendToLevelScreen(Message("end level"));
    }
    else if (elapsed > warning && !warned && !relax)
    {
        warned = true;
        levelSounds().PlaySample("TimeIsOut", false);
    }
}

void LevelTimer::stop()
{
    if (stopped)
        return;
    stopped = true;
    final = elapsed;
}

float LevelTimer::getTime() const
{
    if (gameInfo.isRelaxMode() || !hasLimit())
        return elapsed;
    return std::min(elapsed, limit);
}

float LevelTimer::getRemainingFraction() const
{
    if (gameInfo.isRelaxMode() || !hasLimit())
        return 1.0f;
    // With a limit of 120 and a stop at 30 this is 0.75; before the stop final is 0 and the result
    // 1.
    return 1.0f - final / limit;
}

float LevelTimer::getDrawnFraction() const
{
    if (intro)
        return 1.0f - introProgress;
    if (!hasLimit())
        return 0.0f;
    const float shown = stopped ? final : std::min(elapsed, limit);
    return shown / limit;
}

float LevelTimer::getPulseAlpha() const
{
    if (!hasLimit() || stopped)
        return 0.0f;
    // The glow's phase starts at the warning, so it fades in from 0. With a limit of 120 the
    // warning is at 114; at 115.5 over is 1.5, share 0.25 and rate 1.75, which gives an alpha of
    // about 0.85.
    const float over = std::max(std::min(elapsed, limit) - warning, 0.0f);
    const float share = over / (limit - warning);
    const float rate = share <= 0.0f   ? pulseRateLow
                       : share >= 1.0f ? pulseRateHigh
                                       : pulseRateLow + (pulseRateHigh - pulseRateLow) * share;
    const float alpha = (1.0f - std::cos(2.0f * math::PI * over * rate)) / 2.0f;
    return std::clamp(alpha, 0.0f, 1.0f);
}

FPoint LevelTimer::faceCentre() const
{
    const int w = faceTexture ? faceTexture->width : 0;
    const int h = faceTexture ? faceTexture->height : 0;
    // Halved as integers, as in faceCorner(), so that face and pie meet for odd sizes too: width
    // 101 gives 50 in both.
    return FPoint(static_cast<float>(pos.x + w / 2), static_cast<float>(pos.y + h / 2));
}

void LevelTimer::Draw()
{
    if (gameInfo.isRelaxMode())
    {
        leveldraw::drawAt(relaxTexture, relaxPos);
        return;
    }
    const float fraction = getDrawnFraction();
    const FPoint centre = faceCentre();
    // The desk clock stays darkened from the first drawChip() until reset().
    if (chipShown)
        Render::BeginColor(Color(150, 150, 150));
    {
        // This scope closes before drawArrow(), which moves to the centre itself; nested, the
        // shift would apply twice.
        leveldraw::MatrixScope matrix;
        leveldraw::translate(centre.x, centre.y);
        leveldraw::scale(scale);
        drawFace(fraction);
        Render::device->SetBlendMode(Render::BLEND_ADD);
        Render::BeginAlpha(getPulseAlpha());
        drawPie(faceCorner(), 0.0f, fraction, pulseTexture);
        Render::EndAlpha();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
        // The fill and the glow have covered the digits of the passed part, so these are drawn
        // again on top.
        drawPie(faceCorner(), 0.0f, fraction, digitsTexture);
    }
    drawArrow(centre, fraction);
    if (chipShown)
        Render::EndColor();
}

FPoint LevelTimer::faceCorner() const
{
    if (!faceTexture)
        return FPoint(0.0f, 0.0f);
    return FPoint(-static_cast<float>(faceTexture->width / 2), -static_cast<float>(faceTexture->height / 2));
}

// The face and the digits centred, the fill as the pie over the face's rectangle.
void LevelTimer::drawFace(float fraction)
{
    leveldraw::drawCentered(faceTexture);
    leveldraw::drawCentered(digitsTexture);
    drawPie(faceCorner(), 0.0f, fraction, fillTexture);
}

void LevelTimer::drawArrow(const FPoint& centre, float fraction)
{
    if (!arrowTexture)
        return;
    leveldraw::MatrixScope matrix;
    leveldraw::translate(centre.x, centre.y);
    // A quarter of the time gives -90 degrees. The picture is then drawn shifted by its pivot, so
    // it turns about that point.
    leveldraw::rotate(-360.0f * fraction);
    leveldraw::scale(scale);
    arrowTexture->Draw(-arrowPivot.x, -arrowPivot.y);
}

void LevelTimer::drawChip(const IPoint& position, float size, float alpha)
{
    chipShown = true;
    const float fraction = hasLimit() ? std::min(elapsed, limit) / limit : 0.0f;
    leveldraw::MatrixScope matrix;
    leveldraw::translate(static_cast<float>(position.x), static_cast<float>(position.y));
    leveldraw::scale(size);
    {
        leveldraw::MatrixScope shadow;
        // The shadow moves away as alpha grows: 0.5 gives an offset of (5, -5), before the chip's
        // scaling, and an opacity of 50 of 255. The inner scope keeps the chip itself unshifted.
        leveldraw::translate(10.0f * alpha, -10.0f * alpha);
        Render::BeginColor(Color(0, 0, 0, static_cast<uint8_t>(std::clamp(static_cast<int>(alpha * 100.0f), 0, 255))));
        leveldraw::drawCentered(faceTexture);
        Render::EndColor();
    }
    drawFace(fraction);
    drawPie(faceCorner(), 0.0f, fraction, digitsTexture);
    // The matrix already stands at the chip's position, hence the centre (0, 0).
    drawArrow(FPoint(0.0f, 0.0f), fraction);
}

void LevelTimer::drawPie(const FPoint& position, float from, float to, Render::Texture* texture)
{
    if (texture)
        drawPie(position, FPoint(static_cast<float>(texture->width), static_cast<float>(texture->height)), from, to,
                texture);
}

void LevelTimer::drawPie(const FPoint& position, const FPoint& size, float from, float to, Render::Texture* texture)
{
    // Written as a negation so that a NaN fraction draws nothing as well.
    if (!texture || !Render::device || !(from < to))
        return;
    texture->Bind(0, 0);
    const float w = size.x;
    const float h = size.y;
    // One unit point gives both the place and the texture coordinate, so a growing sector uncovers
    // the picture without stretching it.
    auto place = [&](const FPoint& unit, FPoint& xy, FPoint& uv) {
        xy = FPoint(position.x + w * unit.x, position.y + h * unit.y);
        uv = unit;
        texture->scaleUV(uv);
    };
    // Within an octant the border is one straight edge, so one triangle to the centre fills it. A
    // sector from 0 to 0.3 draws octants 0 and 1 whole and octant 2 from 0.25 to 0.3.
    for (int k = 0; k < 8; ++k)
    {
        const float start = static_cast<float>(k) / 8.0f;
        const float end = static_cast<float>(k + 1) / 8.0f;
        // Past octants and octants the sector does not reach are skipped (an empty one too).
        if (from >= end || to <= start)
            continue;
        const FPoint first = from > start ? borderPoint(from) : kOctantCorners[static_cast<std::size_t>(k)];
        const FPoint last = to < end ? borderPoint(to) : kOctantCorners[static_cast<std::size_t>(k + 1)];
        FPoint a, b, c, ua, ub, uc;
        place(first, a, ua);
        place(last, b, ub);
        place(FPoint(0.5f, 0.5f), c, uc);
        Render::device->DrawTriangle(a.x, a.y, b.x, b.y, c.x, c.y, ua.x, ua.y, ub.x, ub.y, uc.x, uc.y);
    }
}

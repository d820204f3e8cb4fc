/*
 * Runs one chip from its XML element to its place on the sheet. Update() moves a single progress
 * value through waiting, flying, landing and shown, and Draw() reads that value differently in
 * each state: as place, size and alpha in flight, as the wave's phase on landing, as opacity while
 * fading. The flame belongs to the chip's own effect container; the chip keeps only a plain
 * pointer to it, so the container is asked whether the flame is alive before it is touched.
 */
#include "Levels/StatFlyFishka.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelMoney.h"
#include "Levels/LevelSounds.h"
#include "Levels/LevelTimer.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "math/MathUtils.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Stat {

namespace {

// Where a dropped flame goes: off the screen, dying out there.
const FPoint kChipFlameAway(1000.0f, 1000.0f);

void readChipKeys(StatAttributes::Node* element, const char* child, SplinePath<float>& track,
                  StatAttributes& attributes)
{
    for (StatAttributes::Node* key = element->first_node(child); key; key = key->next_sibling(child))
        track.addKey(attributes.number(key, "key"));
    // The gradient depends on the neighbouring keys, so it is worked out after the last one is
    // added.
    track.CalculateGradient(false);
}

// "isClock" and "isMoney" are optional: a chip without either shows the hint picture.
bool chipKindFlag(StatAttributes::Node* element, const char* name)
{
    rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    // Only the exact text "true" counts; "1" or "True" leaves the flag off.
    return attribute && std::string(attribute->value()) == "true";
}

// A black copy of what draw() paints, moved down-right as the chip rises.
template <class Draw>
void drawChipShadow(float alpha, Draw draw)
{
    leveldraw::MatrixScope matrix;
    // The shadow's distance and darkness both follow alpha: 0.5 gives an offset of 5 and a colour
    // alpha of 50, full alpha gives 10 and 100.
    leveldraw::translate(10.0f * alpha, -10.0f * alpha);
    Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(static_cast<int>(alpha * 100.0f))));
    draw();
    Render::EndColor();
}

} // namespace

StatFlyFishka::StatFlyFishka(StatAttributes::Node* element, StatAttributes& attributes, LevelTimer* clock,
                             LevelMoney* levelMoney)
    : effects(std::make_unique<EffectsContainer>())
{
    textureId = attributes.text(element, "name");
    texture = textureId.empty() ? nullptr : leveldraw::picture(textureId);
    // The clock flag is read first and wins if both are set. A chip keeps only the pointer its
    // kind draws with, and does not own it.
    if (chipKindFlag(element, "isClock"))
    {
        kind = Clock;
        timer = clock;
    }
    else if (chipKindFlag(element, "isMoney"))
    {
        kind = Money;
        money = levelMoney;
    }
    pause = attributes.number(element, "pause");
    speed = attributes.number(element, "timeScale", 1.0f);
    for (StatAttributes::Node* key = element->first_node("Trajectory"); key; key = key->next_sibling("Trajectory"))
        trajectory.addKey(FPoint(attributes.number(key, "x"), attributes.number(key, "y")));
    trajectory.CalculateGradient(false);
    readChipKeys(element, "Size", sizeTrack, attributes);
    readChipKeys(element, "Alpha", alphaTrack, attributes);
    // Below zero, progress is the time still to wait: a pause of 0.5 starts at -0.5.
    progress = -pause;
}

// The container moves by pointer, so the flame inside it keeps its address and can be handed over
// as it is. The source is left without flame or container, which is why other methods test both.
StatFlyFishka::StatFlyFishka(StatFlyFishka&& other) noexcept
    : textureId(std::move(other.textureId)), texture(other.texture), sizeTrack(std::move(other.sizeTrack)),
      alphaTrack(std::move(other.alphaTrack)), trajectory(std::move(other.trajectory)), timer(other.timer),
      money(other.money), progress(other.progress), pause(other.pause), speed(other.speed), state(other.state),
      kind(other.kind), effects(std::move(other.effects)), flame(std::exchange(other.flame, nullptr))
{
}

StatFlyFishka& StatFlyFishka::operator=(StatFlyFishka&& other) noexcept
{
    if (this != &other)
    {
        // Rebuilds the chip in place through the move constructor. That constructor is noexcept,
        // so a destroyed chip cannot be left behind; the self-assignment test above keeps it from
        // reading its own remains.
        this->~StatFlyFishka();
        new (this) StatFlyFishka(std::move(other));
    }
    return *this;
}

StatFlyFishka::~StatFlyFishka() = default;

void StatFlyFishka::dropFlame()
{
    if (flame && effects && effects->IsAlive(flame))
    {
        flame->SetPosition(kChipFlameAway);
        flame->Finish();
    }
    // Forgetting the pointer lets startFlight() add a new flame after a rewind.
    flame = nullptr;
}

void StatFlyFishka::startFlight()
{
    progress = 0.0f;
    state = Flying;
    levelSounds().PlaySample("FishkaFly", false);
    if (!flame && effects)
    {
        flame = effects->AddEffect(kFlame);
        if (flame)
        {
            // Placed at the start of the path before the reset, so the flame does not begin at a
            // stale position.
            flame->SetPosition(pointAt(0.0f));
            flame->Reset();
        }
    }
}

void StatFlyFishka::Update(float dt)
{
    switch (state)
    {
    case Waiting:
        progress += dt;
        if (progress > 0.0f)
            startFlight();
        break;
    case Flying:
        // The chip's speed applies to the flight alone; the pause, the landing and the fade run at
        // fixed rates.
        progress += dt * speed;
        if (progress > 1.0f)
        {
            // Landing reuses progress from 0, so the overshoot of the flight is dropped.
            progress = 0.0f;
            state = Landing;
            dropFlame();
        }
        break;
    case Landing:
        progress += 1.5f * dt;
        if (progress > 1.0f)
        {
            progress = 1.0f;
            state = Shown;
        }
        break;
    // Entered through setState(), not from another case here. It counts down from the current
    // progress, which is 1 for a shown chip, and so takes a third of a time unit.
    case Fading:
        progress -= 3.0f * dt;
        if (progress < 0.0f)
        {
            progress = 0.0f;
            state = Finished;
        }
        break;
    default:
        break;
    }
}

void StatFlyFishka::rewind()
{
    // A hidden chip stays hidden: neither a rewind nor showAtOnce() brings it back.
    if (state == Hidden)
        return;
    progress = -pause;
    state = Waiting;
    dropFlame();
}

void StatFlyFishka::showAtOnce()
{
    if (state == Hidden)
        return;
    progress = 1.0f;
    state = Shown;
    dropFlame();
}

float StatFlyFishka::flightAlpha(float at) const
{
    // A spline can swing past its keys, and the shadow turns this value into a colour byte, so it
    // is held in range here.
    return std::clamp(alphaTrack.getGlobalFrame(at), 0.0f, 1.0f);
}

void StatFlyFishka::drawTextureCentred(float alpha)
{
    Render::BeginAlpha(alpha);
    leveldraw::drawCentered(texture);
    Render::EndAlpha();
}

void StatFlyFishka::drawFlight(const FPoint& at)
{
    if (flame && effects && effects->IsAlive(flame))
        flame->SetPosition(at);
    // Size and alpha follow the raw progress, while the place passed in follows the eased one.
    const float size = sizeTrack.getGlobalFrame(progress);
    const float alpha = flightAlpha(progress);
    // Clock and money chips are painted by their owners, and their texture fades in as they fade
    // out: at a track alpha of 0.3 it has 0.7. The size track does not scale that texture.
    if (kind == Clock || kind == Money)
    {
        if (kind == Clock && timer)
            timer->drawChip(IPoint(0, 0), size, alpha);
        else if (kind == Money && money)
        {
            drawChipShadow(alpha, [&] { money->drawChip(IPoint(0, 0), size); });
            Render::BeginAlpha(alpha);
            money->drawChip(IPoint(0, 0), size);
            Render::EndAlpha();
        }
        // Past half-way the picture turns into the chip's own texture.
        if (progress > 0.5f)
            drawTextureCentred(1.0f - alpha);
        return;
    }
    leveldraw::MatrixScope matrix;
    leveldraw::scale(size);
    drawTextureCentred(alpha);
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // An additive copy makes the picture glow at the start: its opacity is 1 at progress 0, 0.5 at
    // 0.25 and 0 from half-way on.
    drawTextureCentred(lerp(1.0f, 0.0f, std::min(2.0f * progress, 1.0f)));
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void StatFlyFishka::Draw()
{
    if (state == Waiting || state == Hidden)
        return;
    // After the flight progress means something else, so the chip is pinned to the end of its
    // path.
    const float t = state == Flying ? ease(progress, 0.5f, 0.0f) : 1.0f;
    const FPoint at = pointAt(t);
    // Drawn before the matrix is moved, because the flame's position is already in sheet
    // coordinates; this also puts it under the chip.
    if (effects)
        effects->Draw();
    leveldraw::MatrixScope matrix;
    leveldraw::translate(at.x, at.y);
    switch (state)
    {
    case Flying:
        drawFlight(at);
        break;
    case Landing:
        if (texture)
        {
            leveldraw::MatrixScope centred;
            // Moves the origin to the picture's corner, so that the wave is centred on the same
            // point as the shown chip.
            leveldraw::translate(static_cast<float>(-texture->width / 2), static_cast<float>(-texture->height / 2));
            Render::DrawTextureWave(texture, 10, 10, 5.0f, progress, 150, Color(255, 255, 255, 255), true);
            Render::device->SetBlendMode(Render::BLEND_ALPHA);
        }
        break;
    case Shown:
        leveldraw::drawCentered(texture);
        break;
    case Fading:
        drawTextureCentred(progress);
        break;
    default:
        break;
    }
}

} // namespace Stat

/*
 * Simulates a puddle through one number, fill, which rises in rain, sinks in dry weather and
 * decides what is drawn, which effects start and whether a click counts. Update reads the rain
 * from the garden link, calls Refill when rain begins, and then hands over to the ring or glint
 * timer. A fill below zero is a waiting time before the puddle shows. Effects are placed in scene
 * coordinates and share one container, which also holds back new glints while it is occupied.
 */
#include "Estate/GardenPuddle.h"

#include <algorithm>
#include <limits>

#include <rapidxml.hpp>

#include "Estate/DecorationEffects.h"
#include "Estate/GardenRainLink.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/CheckedMath.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// Every puddle has the depth key y + yBound = 900: it lies behind everything else.
constexpr float kPuddleDepthKey = 900.0f;
// Rings and bubbles show once the puddle is this full.
constexpr float kRingFill = 0.7f;
// Bubbles join the rings in a strong rain.
constexpr float kBubbleIntensity = 0.6f;
// A puddle dries at this part of the pace it fills at in a full rain.
constexpr float kDryingPace = 0.15f;
// It glints while at least half full.
constexpr float kGlintFill = 0.5f;
// Alpha of a full puddle; its least size while it fills.
constexpr float kFullAlpha = 0.82f;
constexpr float kLeastScale = 0.4f;
// A click makes a ring only on a puddle above this fill.
constexpr float kClickFill = 0.1f;

} // namespace

GardenPuddle::GardenPuddle(std::string objectName) : GardenObject(std::move(objectName))
{
    activeObject = false;
    Refill();
    yBound = kPuddleDepthKey - y;
}

void GardenPuddle::SetTexture(const std::string& id) { texture = id.empty() ? nullptr : getSceneTexture(id); }

void GardenPuddle::LoadRings(const rapidxml::xml_node<char>& element)
{
    rings.clear();
    for (const rapidxml::xml_node<char>* ring = element.first_node("Ring"); ring; ring = ring->next_sibling("Ring"))
        rings.emplace_back(Xml::getIntAttribute(ring, "x"), Xml::getIntAttribute(ring, "y"));
}

void GardenPuddle::Refill()
{
    // Only a nearly dry puddle gets a new tilt and mirroring, since a visible one would jump. The
    // negative fill delays it: from -0.5, at growth rate 0.1 and intensity 1, it needs five
    // seconds to reach zero.
    if (fill < 0.01f) {
        fill = math::RandomFloatRange(-1.0f, 0.0f);
        scaleY = 1.0f;
        mirrorX = static_cast<int>(math::RandomFloat(1.0f) * 100.0f) < 50 ? -1.0f : 1.0f;
        tilt = math::RandomFloat(1.0f) * 10.0f - 5.0f;
    }
    growRate = 0.05f + math::RandomFloat(1.0f) * 0.1f;
    starTimer = math::RandomFloat(1.0f) + 0.5f;
    ringTimer = math::RandomFloat(1.0f) + 0.5f;
}

int GardenPuddle::width() const { return texture ? texture->width : 0; }
int GardenPuddle::height() const { return texture ? texture->height : 0; }

void GardenPuddle::startEffect(const char* effectName, const FPoint& position)
{
    // A failed start keeps the previous lastEffect.
    if (ParticleEffect* started = StartDecorationEffect(effects, unknownEffects, effectName, position))
        lastEffect = started;
}

void GardenPuddle::ringUnderTheRain(float dt, float intensity)
{
    // Stronger rain runs the timer down faster: at intensity 1, a timer of 0.6 lasts 0.3 seconds.
    ringTimer -= dt * intensity * 2.0f;
    if (ringTimer >= 0.0f)
        return;
    ringTimer = math::RandomFloatRange(0.3f, 1.0f);
    // A puddle without ring spots shows no rings or bubbles.
    if (rings.empty())
        return;
    // The index relies on the random range leaving out its upper bound; the list is known not to
    // be empty here.
    const IPoint& spot = rings[static_cast<std::size_t>(math::RandomIntRange(0, static_cast<int>(rings.size())))];
    const bool bubble = intensity >= kBubbleIntensity && math::RandomIntRange(0, 3) == 0;
    startEffect(bubble ? "PuddleBubble" : "PuddleRing",
                FPoint(x + static_cast<float>(spot.x), y + static_cast<float>(spot.y)));
}

void GardenPuddle::glintAfterTheRain(float dt)
{
    starTimer -= dt;
    if (starTimer >= 0.0f)
        return;
    starTimer = math::RandomFloatRange(0.5f, 1.5f);
    // Values 0 to 4 out of a hundred pass, so about one try in twenty glints. With a try roughly
    // every second, that is one glint in some twenty seconds.
    if (math::RandomIntRange(0, 100) > 4)
        return;
    const float dx = math::RandomFloatRange(-2.0f, 2.0f);
    const float dy = math::RandomFloatRange(-2.0f, 2.0f);
    startEffect("RainStar", FPoint(x + static_cast<float>(width()) / 2.0f + dx,
                                   y + static_cast<float>(height()) / 2.0f + dy));
}

void GardenPuddle::Update(float dt)
{
    GardenRainLink& garden = gardenRainLink();
    const bool raining = garden.IsRain();
    const float intensity = garden.GetRainIntensity();
    // Only the change from dry to raining calls Refill; calling it on every wet step would keep
    // resetting the timers and drawing a new growth rate.
    if (raining && !wasRaining)
        Refill();
    if (raining) {
        fill = std::min(fill + growRate * dt * intensity, 1.0f);
        if (fill > kRingFill)
            ringUnderTheRain(dt, intensity);
    } else {
        // At growth rate 0.1 a full puddle loses 0.015 per second and is dry after about 67
        // seconds. The lower bound also lifts a leftover negative wait to zero.
        fill = std::max(fill - growRate * dt * kDryingPace, 0.0f);
    }
    wasRaining = raining;
    if (!raining && fill >= kGlintFill && effects.size() == 0)
        glintAfterTheRain(dt);
}

void GardenPuddle::Draw()
{
    if (fill == 0.0f || !texture)
        return;
    // A waiting puddle has a negative fill, which must not reach the alpha. A fill of 0.25 gives
    // alpha 0.205 and scale 0.4, while 0.7 gives 0.574 and scale 0.7.
    const float f = std::clamp(fill, 0.0f, 1.0f);
    const float scale = std::max(f, kLeastScale);
    const int halfW = texture->width / 2;
    const int halfH = texture->height / 2;
    Render::RenderDeviceInterface& device = *Render::device;
    Render::BeginAlpha(kFullAlpha * f);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // Moving to the picture's centre and drawing it at minus half its size makes tilt, mirroring
    // and growth work around the centre instead of a corner.
    device.Translate(math::Vector3(x + static_cast<float>(halfW), y + static_cast<float>(halfH), 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), tilt);
    device.Scale(scale * mirrorX, scale * scaleY, 1.0f);
    texture->Draw(-halfW, -halfH);
    device.PopMatrix();
    Render::EndAlpha();
    effects.Draw();
}

IRect GardenPuddle::GetRect()
{
    // The place comes from the garden's file: beyond the int range it clamps.
    return IRect(math::toIntClamped(x), math::toIntClamped(y), width(), height());
}

bool GardenPuddle::MouseDown(const IPoint& pos)
{
    if (fill <= kClickFill || !texture)
        return false;
    const IRect rect = GetRect();
    // Wide sums: a puddle may be placed anywhere.
    const long long left = rect.x;
    const long long bottom = rect.y;
    // The borders themselves do not count as inside. This test comes before hitTest, so the
    // differences cast to int there lie within the picture.
    const bool inside = pos.x > left && pos.x < left + rect.width && pos.y > bottom && pos.y < bottom + rect.height;
    if (!inside || !texture->hitTest(static_cast<int>(pos.x - left), static_cast<int>(pos.y - bottom)))
        return false;
    startEffect("PuddleRing", FPoint(static_cast<float>(pos.x), static_cast<float>(pos.y)));
    return true;
}

void GardenPuddle::AcceptMessage(const Message& message)
{
    // Leaves wasRaining alone, so a puddle emptied during rain fills again from zero at once,
    // without a new wait or look.
    if (message.is("Reset"))
        fill = 0.0f;
}

namespace {

// A point of wide sums, kept within the range of int.
IPoint puddlePoint(long long px, long long py)
{
    constexpr long long kLow = std::numeric_limits<int>::min();
    constexpr long long kHigh = std::numeric_limits<int>::max();
    return IPoint(static_cast<int>(std::clamp(px, kLow, kHigh)), static_cast<int>(std::clamp(py, kLow, kHigh)));
}

} // namespace

Message GardenPuddle::PlaceForDog(const IPoint& dog)
{
    const IRect rect = GetRect();
    const long long left = rect.x;
    const long long bottom = rect.y;
    const float dogX = static_cast<float>(dog.x);
    const float dogY = static_cast<float>(dog.y);
    // The left side is the default, used when the dog's x is not greater than the puddle's. For a
    // puddle at (100, 100) sized 80 by 40, a dog at (150, 50) gets (140, 100) and arrow 4, one at
    // (300, 120) gets (180, 120) and arrow 2, and one at (150, 200) gets (140, 140) and arrow 0.
    IPoint pos = puddlePoint(left, bottom + rect.height / 2);
    int arrow = 6;
    if (x < dogX && y > dogY) {
        pos = puddlePoint(left + rect.width / 2, bottom);
        arrow = 4;
    } else if (x < dogX && dogY < y + static_cast<float>(rect.height)) {
        pos = puddlePoint(left + rect.width, bottom + rect.height / 2);
        arrow = 2;
    } else if (x < dogX) {
        pos = puddlePoint(left + rect.width / 2, bottom + rect.height);
        arrow = 0;
    }
    Message answer;
    answer.getVariables().setPoint("pos", pos);
    answer.getVariables().setInt("arrow", arrow);
    return answer;
}

Message GardenPuddle::QueryState(const Message& query)
{
    if (query.is("GetAlpha")) {
        Message answer("Alpha");
        // Maps fill to 0 to 210, so 0.5 answers 105; a negative wait answers 0. On a scale of 255,
        // 210 is about the 0.82 that Draw uses for a full puddle.
        answer.getVariables().setInt("alpha", math::lerp<int>(0, 210, std::max(fill, 0.0f)));
        return answer;
    }
    if (query.is("GetPos"))
        return PlaceForDog(MessagePoint(query, "posDog"));
    return Message();
}

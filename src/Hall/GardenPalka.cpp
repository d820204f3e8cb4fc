/*
 * Moves a thrown stick through three phases and draws it with its shadow. The constructor works
 * out the landing point, the curves and the speed; Update advances progress and changes the phase
 * each time it reaches 1; place turns phase and progress into position, shadow and angle. Draw
 * calls place again, so what is drawn fits the current progress.
 */
#include "Hall/GardenPalka.h"

#include <cmath>

#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

constexpr int kPalkaPathKeys = 16;
// The flight ends at this share of the way; the rest is rolled.
constexpr float kPalkaFlightShare = 0.8f;
constexpr float kPalkaArcHeight = 40.0f;
constexpr float kPalkaSpinDegrees = 540.0f;
constexpr float kPalkaHop = 15.0f;
// The hop takes this share of the roll; for the rest the stick stays on the ground.
constexpr float kPalkaHopShare = 0.7f;
constexpr float kPalkaFadeIn = 0.04f;
constexpr unsigned char kPalkaShadowAlpha = 70;
const math::Vector3 kPalkaTurnAxis(0.0f, 0.0f, 1.0f);

float lerpCoordinate(int a, int b, float t) { return lerp(static_cast<float>(a), static_cast<float>(b), t); }

} // namespace

GardenPalka::GardenPalka(const IPoint& from, const IPoint& to, int depth)
    : GardenObject("Palka"), start(from), target(to)
{
    yBound = static_cast<float>(depth);
    picture = getSceneTexture("#DogPalka");
    // From x 0 to x 100 the landing is at 80; the cast drops fractions.
    landing = start + IPoint(static_cast<int>(kPalkaFlightShare * static_cast<float>(target.x - start.x)),
                             static_cast<int>(kPalkaFlightShare * static_cast<float>(target.y - start.y)));
    direction = start.x >= target.x ? 1 : -1;
    for (int k = 0; k < kPalkaPathKeys; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kPalkaPathKeys - 1);
        pathX.addKey(lerpCoordinate(start.x, landing.x, t));
        // The cosine lowers the extra height from 40 at the start through about 28 halfway to 0 at
        // the landing, where the stick meets its shadow.
        pathY.addKey(lerpCoordinate(start.y, landing.y, t) + kPalkaArcHeight * std::cos(t * math::PI / 2.0f));
    }
    spin.addKey(0.0f);
    spin.addKey(kPalkaSpinDegrees * static_cast<float>(direction));
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    spin.CalculateGradient(false);
    const float dx = static_cast<float>(target.x - start.x);
    const float dy = static_cast<float>(target.y - start.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Also keeps the division below from a zero distance.
    if (distance <= 0.0f) {
        // Nowhere to fly: it lies at its target at once.
        phase = kLying;
        progress = 1.0f;
        fade = 1.0f;
        yBound = kLandedDepth;
    } else {
        // Progress per second, not units: a throw over 500 units gives 0.5, so the flight phase
        // lasts two seconds and the roll, at 0.75, about 1.3.
        speed = kUnitsPerSecond / distance;
    }
    place();
}

void GardenPalka::Update(float dt)
{
    // The wait counts in plain seconds; speed applies once progress has reached 0.
    if (progress < 0.0f) {
        progress += dt;
        return;
    }
    progress += speed * dt;
    // Fades in over the first 4 % of the flight: progress 0.02 gives 0.5.
    fade = phase == kFlying && progress < kPalkaFadeIn ? lerp(0.0f, 1.0f, progress / kPalkaFadeIn) : 1.0f;
    if (progress >= 1.0f) {
        if (phase == kFlying) {
            yBound = kLandedDepth;
            progress = 0.0f;
            speed *= 1.5f;
            phase = kRolling;
        } else if (phase == kRolling) {
            progress = 0.0f;
            phase = kLying;
        } else {
            // Holds progress at the end, so a lying stick stays as it is.
            yBound = kLandedDepth;
            progress = 1.0f;
        }
    }
    place();
}

void GardenPalka::place()
{
    const float p = std::max(progress, 0.0f);
    if (phase == kFlying) {
        x = pathX.getGlobalFrame(p);
        y = pathY.getGlobalFrame(p);
        shadow = FPoint(lerpCoordinate(start.x, landing.x, p), lerpCoordinate(start.y, landing.y, p));
        angle = spin.getGlobalFrame(p);
    } else if (phase == kRolling) {
        x = lerpCoordinate(landing.x, target.x, p);
        y = lerpCoordinate(landing.y, target.y, p);
        // Taken before the hop is added, so the shadow stays on the ground line.
        shadow = FPoint(x, y);
        if (p < kPalkaHopShare)
            y += kPalkaHop * std::sin(p * math::PI / kPalkaHopShare);
        // Ends on a full turn, which looks the same as the angle 0 of the lying stick.
        angle = lerp(0.0f, 360.0f * static_cast<float>(direction), p);
    } else {
        x = static_cast<float>(target.x);
        y = static_cast<float>(target.y);
        angle = 0.0f;
    }
}

void GardenPalka::drawCentred(float atX, float atY)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(atX, atY, 0.0f));
    if (phase != kLying)
        Render::device->Rotate(kPalkaTurnAxis, angle);
    // Offset by half its size so that it turns about its middle.
    if (picture)
        picture->DrawAtPoint(IPoint(-picture->width / 2, -picture->height / 2));
    Render::device->PopMatrix();
}

void GardenPalka::Draw()
{
    if (progress < 0.0f)
        return;
    place();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, fade));
    if (phase != kLying) {
        // The shadow is the same picture tinted black, drawn first so that the stick covers it.
        Render::BeginColor(Color(0, 0, 0, kPalkaShadowAlpha));
        drawCentred(shadow.x, shadow.y);
        Render::EndColor();
    }
    drawCentred(x, y);
    Render::EndAlpha();
}

void GardenPalka::WriteXml(TiXmlElement*) {}

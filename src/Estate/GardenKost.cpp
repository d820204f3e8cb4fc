/*
 * Runs the bone's life on one clock. It starts at minus the delay, fades the picture in once
 * positive, and is set back to 0 by "StartEat" to time the eating. Update turns the clock into
 * `fade`, which Draw uses as opacity before eating and as the uneaten share during it.
 */
#include "Estate/GardenKost.h"

#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

// The soft edge of the eaten side, in units.
constexpr float kBoneBiteEdge = 2.0f;

} // namespace

// A delay of 2 starts the clock at -2, so it reaches 0 after two seconds.
GardenKost::GardenKost(float atX, float atY, float delay) : GardenObject("Kost"), clock(-delay)
{
    x = atX;
    y = atY;
    texID = "DogMeat";
    texture = getSceneTexture("#DogMeat");
}

void GardenKost::Update(float dt)
{
    if (paused || eaten)
        return;
    clock += dt;
    if (clock <= 0.0f)
        return;
    if (!eating) {
        fade = lerp(0.0f, 1.0f, clock / kFadeInSeconds);
        return;
    }
    if (clock < kEatingSeconds) {
        fade = lerp(1.0f, 0.0f, clock / kEatingSeconds);
        return;
    }
    fade = 0.0f;
    // Set before the owner is told; the test at the top of Update then keeps the notice from being
    // sent twice.
    eaten = true;
    if (owner)
        owner(Message("DeleteKost"));
}

void GardenKost::AcceptMessage(const Message& message)
{
    if (message.is("StartEat")) {
        paused = false;
        // After a pause only the flag is cleared, so eating goes on from where the clock stopped.
        if (!eating) {
            eating = true;
            clock = 0.0f;
        }
    } else if (message.is("Pause") && eating) {
        paused = true;
    }
}

Message GardenKost::QueryState(const Message&) { return Message(); }

void GardenKost::WriteXml(TiXmlElement*) {}

void GardenKost::Draw()
{
    if (clock < 0.0f || !texture)
        return;
    // The clock keeps running while the bone lies there, so the opacity is limited here.
    const float a = math::clamp(0.0f, 1.0f, fade);
    const IPoint at(truncatedCoordinate(x), truncatedCoordinate(y));
    if (!eating) {
        Render::BeginAlpha(a);
        texture->DrawAtPoint(at);
        Render::EndAlpha();
        return;
    }
    Render::DrawTextureRevealRightToLeft(texture, FPoint(static_cast<float>(at.x), static_cast<float>(at.y)), a,
                                         kBoneBiteEdge);
}

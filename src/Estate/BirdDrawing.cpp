// A bird's drawing: flat sprites under the creatures' perspective camera, the perched bird with its
// head poses, the flying bird with two-part wings turning in 3-D, the ground shadow while it takes
// off or lands, and the bird's effects in the ordinary 2-D transform.
#include "Estate/Bird.h"

#include "Estate/CreatureCamera.h"
#include "Estate/PerchHost.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

// Rotations about X tilt the whole bird, about Y beat the wings out of the sprite plane, and about
// Z turn, fold, hop or sway within that plane.
const math::Vector3 kAxisX(1.0f, 0.0f, 0.0f);
const math::Vector3 kAxisY(0.0f, 1.0f, 0.0f);
const math::Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

// The shadow's offset below a bird far in the air, and its strongest alpha (of 255).
constexpr float kShadowFar = -180.0f;
// The offset at the perch end: a take-off starts from it and a landing finishes at it.
constexpr float kShadowNear = -10.0f;
constexpr int kShadowAlpha = 70;
// How far the wings fold in while the bird stands.
constexpr float kFoldedWings = 105.0f;

Render::RenderDeviceInterface& device() { return *Render::device; }

void translate(float dx, float dy) { device().Translate(math::Vector3(dx, dy, 0.0f)); }

void drawSprite(Render::Texture* sprite, float px, float py)
{
    if (sprite)
        sprite->DrawAtF(FPoint(px, py));
}

// A missing sprite measures 0, so the layout sums still work and drawSprite then skips it.
int spriteWidth(const Render::Texture* sprite) { return sprite ? sprite->width : 0; }
int spriteHeight(const Render::Texture* sprite) { return sprite ? sprite->height : 0; }

} // namespace

// Position, sway and size go on the matrix stack once, and the state then picks which poses are
// drawn inside them. The camera lives in an inner block so that its destructor has put the 2-D
// transform back before the effects are drawn; the bird's alpha spans both.
void Bird::Draw()
{
    if (!enabled)
        return;
    const bool faded = alpha < 1.0f;
    if (faded)
        Render::BeginAlpha(alpha);
    {
        CreatureCamera camera;
        device().PushMatrix();
        // The sway goes on before the bird's own translation, so it swings the place where the
        // bird sits around the host's pivot instead of spinning the bird about itself.
        applyHostSway();
        translate(x - 400.0f, y - 300.0f);
        device().ScaleUniform(size);
        if (state == kPerched) {
            DrawPerched(1.0f);
        } else if (state == kFlying) {
            drawTurnedFlying(0.0f, 1.0f);
        } else if (state == kTakingOff) {
            // A takeoffEnd of zero counts as a finished take-off and avoids the division.
            const float r = takeoffEnd > 0.0f ? progress / takeoffEnd : 1.0f;
            // The wings unfold over the first quarter of the take-off and the standing sprite
            // fades over its first tenth. At r = 0.05, k is 0.8, giving a fold of 84 degrees, a
            // wing scale of 0.84 and a standing alpha of 0.5.
            const float k = r < 0.25f ? 1.0f - 4.0f * r : 0.0f;
            const float shift = noShadow ? kShadowFar : lerp(kShadowNear, kShadowFar, r);
            // The shadow weakens as it moves away: at r = 0.5 the shift is -95 and the alpha 33.
            // With noShadow the shift is kShadowFar, which makes the alpha 0.
            const int shadow = static_cast<int>(math::clamp(0.0f, 1.0f, 1.0f - shift / kShadowFar) * kShadowAlpha);
            drawTakeOffOrLanding(r < 0.1f ? 1.0f - r / 0.1f : 0.0f, lerp(0.0f, kFoldedWings, k), lerp(1.0f, 0.8f, k),
                                 shift, shadow);
        } else {
            // Landing folds the wings over the last fifth and brings the standing sprite in from
            // 0.93. At progress 0.9, k is 0.5, so the fold is 52.5 degrees and the wing scale 0.9.
            const float k = progress > 0.8f ? (progress - 0.8f) / 0.2f : 0.0f;
            drawTakeOffOrLanding(progress > 0.93f ? (progress - 0.93f) / 0.07f : 0.0f, lerp(0.0f, kFoldedWings, k),
                                 lerp(1.0f, 0.8f, k), lerp(kShadowFar, kShadowNear, progress), kShadowAlpha);
        }
        device().PopMatrix();
    }
    effects.container.Draw();
    if (faded)
        Render::EndAlpha();
}

// Moves the host's pivot to the origin, rotates, and moves back, all in the camera's centred
// coordinates. Leaves are looked up before the cage, and without a host the matrix stays as it is.
void Bird::applyHostSway()
{
    PerchHost* host = nullptr;
    if (onLeaves)
        host = asPerchHost(findHost(leavesList, leavesHost));
    else if (inCage)
        host = asPerchHost(findHost(cageList, cageHost));
    if (!host)
        return;
    const FPoint pivot = host->GetSwayPivot();
    translate(pivot.x - 400.0f, pivot.y - 300.0f);
    device().Rotate(kAxisZ, host->GetSwayAngle());
    translate(400.0f - pivot.x, 300.0f - pivot.y);
}

void Bird::drawTurnedFlying(float fold, float wingScale)
{
    device().PushMatrix();
    device().Rotate(kAxisX, tilt);
    // A heading of 90 leaves the sprites unturned. The heading is applied inside the tilt, so the
    // tilt axis stays the same whichever way the bird flies.
    device().Rotate(kAxisZ, heading - 90.0f);
    DrawFlying(fold, wingScale);
    device().PopMatrix();
}

// Paints from back to front: the black shadow, the flying bird, then the standing bird blended
// over it. The shadow uses the same fold and wing scale as the bird, so the two beat together.
void Bird::drawTakeOffOrLanding(float standAlpha, float fold, float wingScale, float shadowShift, int shadowAlpha)
{
    device().PushMatrix();
    translate(-10.0f, shadowShift);
    device().Rotate(kAxisX, tilt);
    device().Rotate(kAxisZ, heading - 90.0f);
    // Scaling after the translation shrinks the shadow to 0.6 without shrinking its offset.
    device().ScaleUniform(0.6f);
    Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(shadowAlpha)));
    DrawFlying(fold, wingScale);
    Render::EndColor();
    device().PopMatrix();
    drawTurnedFlying(fold, wingScale);
    if (standAlpha > 0.0f)
        DrawPerched(standAlpha);
}

void Bird::DrawPerched(float standAlpha)
{
    Render::BeginAlpha(standAlpha);
    device().PushMatrix();
    if (FacingRight()) {
        translate(static_cast<float>(-posCenter.x), static_cast<float>(-posCenter.y));
        // The mirror comes before the hop tilt, so a bird facing right leans the opposite way for
        // the same hopTilt.
        device().Scale(-1.0f, 1.0f, 1.0f);
    } else {
        translate(static_cast<float>(posCenter.x), static_cast<float>(-posCenter.y));
    }
    device().Rotate(kAxisZ, hopTilt);
    const float w = static_cast<float>(spriteWidth(stand));
    drawSprite(stand, -w / 2.0f, 0.0f);
    // Head positions count from the standing sprite's left edge, one sprite height along y, so the
    // origin moves there first.
    translate(-w / 2.0f, static_cast<float>(spriteHeight(stand)));
    if (headPose == 0) {
        drawSprite(headSide, static_cast<float>(posHeadLeft.x), static_cast<float>(posHeadLeft.y));
    } else if (headPose == 1) {
        // The side view mirrored, over the place it would cover unmirrored.
        translate(static_cast<float>(posHeadRight.x + spriteWidth(headSide)), static_cast<float>(posHeadRight.y));
        // No push is needed for this mirror, because the head is the last thing drawn before the
        // pop. With an x of 10 and a width of 30 the origin is at 40 and the sprite runs back to
        // 10.
        device().Scale(-1.0f, 1.0f, 1.0f);
        drawSprite(headSide, 0.0f, 0.0f);
    } else {
        drawSprite(head, static_cast<float>(posHead.x), static_cast<float>(posHead.y));
    }
    device().PopMatrix();
    Render::EndAlpha();
}

// The order decides the overlap: the wing drawn last lies over the body, the first one behind it.
void Bird::DrawFlying(float fold, float wingScale)
{
    if (FacingRight()) {
        DrawWingLeft(fold, wingScale);
        DrawBody();
        DrawWingRight(fold, wingScale);
    } else {
        DrawWingRight(fold, wingScale);
        DrawBody();
        DrawWingLeft(fold, wingScale);
    }
}

void Bird::DrawBody() { drawSprite(body, -static_cast<float>(spriteWidth(body)) / 2.0f, -16.0f); }

// The hinge is the body's left edge. The negative x scale lets the same wing sprites extend to the
// left, and it also turns the later step along x outwards.
void Bird::DrawWingLeft(float fold, float wingScale)
{
    device().PushMatrix();
    translate(-static_cast<float>(spriteWidth(body)) / 2.0f, 0.0f);
    device().Rotate(kAxisY, -wingAngle);
    device().Rotate(kAxisZ, fold);
    translate(0.0f, -static_cast<float>(spriteHeight(wingInner)) / 2.0f);
    device().Scale(-wingScale, wingScale, wingScale);
    drawSprite(wingInner, 0.0f, 0.0f);
    // The tip hangs on the inner wing's far edge inside its transform, so wingTipAngle bends it
    // relative to the inner wing.
    translate(static_cast<float>(spriteWidth(wingInner)), 0.0f);
    device().Rotate(kAxisY, wingTipAngle);
    drawSprite(wingOuter, 0.0f, 0.0f);
    device().PopMatrix();
}

void Bird::DrawWingRight(float fold, float wingScale)
{
    device().PushMatrix();
    translate(static_cast<float>(spriteWidth(body)) / 2.0f, 0.0f);
    device().Rotate(kAxisZ, -fold);
    device().Rotate(kAxisY, wingAngle);
    translate(0.0f, -static_cast<float>(spriteHeight(wingInner)) / 2.0f);
    device().ScaleUniform(wingScale);
    drawSprite(wingInner, 0.0f, 0.0f);
    translate(static_cast<float>(spriteWidth(wingInner)), 0.0f);
    device().Rotate(kAxisY, wingTipAngle);
    drawSprite(wingOuter, 0.0f, 0.0f);
    device().PopMatrix();
}

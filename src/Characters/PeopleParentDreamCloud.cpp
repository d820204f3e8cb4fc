// The dream cloud on screen: a small puff, a middle puff and the big cloud with the picture rise
// beside the head, pop in one after another, sway, and bend towards the screen when the cloud would
// leave it while their foot stays at the head.
#include "Characters/PeopleParent.h"

#include <algorithm>
#include <cmath>

#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Vector3.h"
#include "math/CheckedMath.h"

namespace {

// A place relative to the foot of the chain, not to the piece before, given for a cloud above and
// to the right; DrawDreamCloud flips the signs for the other sides.
struct CloudPiece
{
    float offsetX;
    float offsetY;
};
constexpr CloudPiece kCloudPieces[3] = {{4.0f, 0.0f}, {21.0f, 6.0f}, {43.0f, 47.0f}};

// The texture centred on the current origin at its image size.
void drawCentred(Render::Texture* texture)
{
    if (!texture)
        return;
    const IRect rect = texture->getBitmapRect();
    texture->Bind(0, 0);
    texture->DrawAtPoint(IPoint(-(rect.width / 2), -(rect.height / 2)));
}

// Staggers the pieces. In state 2 piece 0 is full at time 0.5, just when piece 2 begins to show,
// and piece 2 is full at 1. State 3 removes them in the opposite order: piece 2 is gone at a
// third, piece 1 at two thirds and piece 0 at 1.
float pieceAlpha(int state, float time, int piece)
{
    float a = 1.0f;
    if (state == 2)
        a = 2.0f * time - 0.5f * static_cast<float>(piece);
    else if (state == 3)
        a = 3.0f * (1.0f - time) - static_cast<float>(piece);
    return std::clamp(a, 0.0f, 1.0f);
}

} // namespace

void PeopleParent::DrawDreamCloud()
{
    if (dreamState == 1)
        return;
    if (!cloudSmallTexture) {
        cloudSmallTexture = getSceneTexture("#CloudSmall");
        cloudMiddleTexture = getSceneTexture("#CloudMiddle");
        cloudBigTexture = getSceneTexture("#CloudBig");
    }
    IPoint anchor(math::toIntClamped(x), math::toIntClamped(y));
    // A dream position of (0, 0) counts as not set, and the character's own place is used.
    if (dreamAtPosition && (dreamPosition.x != 0 || dreamPosition.y != 0))
        anchor = dreamPosition;
    const float ax = static_cast<float>(anchor.x);
    const float ay = static_cast<float>(anchor.y);
    const float sx = bubbleOnRight ? 1.0f : -1.0f;
    const float sy = bubbleAbove ? 1.0f : -1.0f;

    // The whole shift of the big cloud; piece t takes t + 1 thirds of it, so the chain bends
    // instead of jumping. On the right with ax = 940, dx is -30 and the pieces move by -10, -20
    // and -30.
    float dx = 0.0f, dy = 0.0f;
    if (bubbleOnRight) {
        if (ax + 20.0f > 930.0f)
            dx = 910.0f - ax;
    } else if (ax - 20.0f < 90.0f) {
        dx = 110.0f - ax;
    }
    if (bubbleAbove && ay + 70.0f >= 680.0f)
        dy = 610.0f - ay;
    else if (!bubbleAbove && ay + 70.0f < 100.0f)
        dy = 30.0f - ay;
    if (bubbleAbove) {
        const float bx = bubbleOnRight ? ax + 20.0f : ax - 20.0f;
        // Near either side the vertical limit is tighter and replaces the shift found above: ay =
        // 620 gives -50 here instead of -10.
        if ((bx > 780.0f || bx < 240.0f) && ay + 70.0f > 640.0f)
            dy = 570.0f - ay;
    } else if (dx != 0.0f) {
        // Pushed sideways below the head, the chain lifts so it does not cover the character.
        const float lift = (dx / 3.0f) * 30.0f * dx / 100.0f;
        // The lift is positive for a push to either side, 90 for a dx of 30 or -30, and counts
        // only when it outweighs the vertical shift.
        if (std::fabs(lift) > std::fabs(dy))
            dy = lift;
    }
    const float ox = dx / 3.0f;
    const float oy = dy != 0.0f ? dy / 3.0f : 0.0f;

    Render::Texture* const pieces[3] = {cloudSmallTexture, cloudMiddleTexture, cloudBigTexture};
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(ax + 20.0f * sx, ay + 70.0f, 0.0f));
    for (int t = 0; t < 3; ++t) {
        const float a = pieceAlpha(dreamState, dreamTime, t);
        const float step = static_cast<float>(t + 1);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(kCloudPieces[t].offsetX * sx, kCloudPieces[t].offsetY * sy, 0.0f));
        Render::device->Translate(math::Vector3(step * ox, step * oy, 0.0f));
        // Scaling after the translations makes each piece grow about its own centre, in step with
        // its opacity.
        Render::device->ScaleUniform(dreamScaleCurve.getGlobalFrame(a));
        // This inner matrix holds only the sway. It is popped before the picture is drawn, so the
        // picture shares the big cloud's place, scale and opacity but does not rock with it.
        Render::device->PushMatrix();
        if (t < 2) {
            const float drift = static_cast<float>(t) + 0.5f;
            Render::device->Translate(math::Vector3(drift * std::sin(2.2f * clock + 1.1f),
                                                    drift * std::sin(2.5f * clock + 1.9f), 0.0f));
        } else {
            Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 6.0f * std::sin(2.0f * clock));
        }
        Render::BeginAlpha(a);
        drawCentred(pieces[t]);
        Render::device->PopMatrix();
        if (t == 2)
            drawCentred(dreamTexture);
        Render::EndAlpha();
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

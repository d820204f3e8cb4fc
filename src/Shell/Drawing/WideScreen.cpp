/*
 * Widens drawing from the logical screen to the whole display and fills the side areas with bar
 * textures. The public bar functions pick their textures and hand them to drawBars, which draws
 * between BeginWideScreenDraw and EndWideScreenDraw. That pair keeps no state: each call works out
 * the same rectangle from the device again, so the device's size and the matrix must be the same
 * at the end as after the beginning.
 */
#include "Shell/Drawing/WideScreen.h"

#include "Core/App/Application.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

namespace {

// The wide projection and the one put back share this depth range, so z is clipped alike in both.
constexpr float kNear = -1000.0f;
constexpr float kFar = 1000.0f;

IRect currentRect() { return wideScreenRect(Render::device->GetDeviceRectInLogical()); }

// Before an application exists, the device's own size stands in for the logical one.
int logicalWidth() { return Core::application ? Core::application->screenWidth : Render::device->GetScreenWidth(); }
int logicalHeight() { return Core::application ? Core::application->screenHeight : Render::device->GetScreenHeight(); }

// Fetched once and kept: the bars are drawn every frame.
Render::Texture* barTexture(const char* id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void drawBars(Render::Texture* right, Render::Texture* left)
{
    if (!IsWideScreen())
        return;
    BeginWideScreenDraw();
    Render::RenderDeviceInterface* device = Render::device;
    // Starts one unit inside the right edge, at x = 799 for a width of 800, to match the left
    // bar's overlap.
    if (right)
        right->Draw(logicalWidth() - 1, 0);
    if (left) {
        // Mirrored about x = 0: drawn from −1 leftwards in texture space, it ends at x = 1.
        device->PushMatrix();
        device->Scale(-1.0f, 1.0f, 1.0f);
        left->Draw(-1, 0);
        device->PopMatrix();
    }
    EndWideScreenDraw();
}

} // namespace

// The null test comes first, so this may be asked before the device exists.
bool IsWideScreen() { return Render::device && Render::device->IsScreenNarrowerThanDevice(); }

IRect wideScreenRect(const FRect& area)
{
    return IRect(static_cast<int>(area.xStart), static_cast<int>(area.yStart),
                 static_cast<int>(area.xEnd - area.xStart), static_cast<int>(area.yEnd - area.yStart));
}

void BeginWideScreenDraw()
{
    if (!IsWideScreen())
        return;
    Render::RenderDeviceInterface* device = Render::device;
    const IRect r = currentRect();
    // With side areas of 133 and a logical width of 800, the projection is 1066 units wide, and
    // the translation below puts logical x = 0 at 133.
    device->SetOrthoProjection(static_cast<float>(2 * r.x + r.width), static_cast<float>(2 * r.y + r.height), kNear,
                               kFar);
    device->Translate(math::Vector3(static_cast<float>(r.x), static_cast<float>(r.y), 0.0f));
    device->ResetViewportToDevice();
}

void EndWideScreenDraw()
{
    if (!IsWideScreen())
        return;
    Render::RenderDeviceInterface* device = Render::device;
    const IRect r = currentRect();
    device->SetFullViewport();
    // Cancels exactly the translation made at the beginning, so a matrix change in between must be
    // undone by the caller, as drawBars does with its push and pop.
    device->Translate(math::Vector3(static_cast<float>(-r.x), static_cast<float>(-r.y), 0.0f));
    device->SetOrthoProjection(static_cast<float>(logicalWidth()), static_cast<float>(logicalHeight()), kNear, kFar);
}

void DrawWideScreenBars()
{
    if (!IsWideScreen())
        return;
    // Initialised by the first call that gets past the check above; a null result is kept too, and
    // drawBars then skips that bar.
    static Render::Texture* const rightBar = barTexture("RightBar");
    drawBars(rightBar, rightBar);
}

void DrawWideScreenBarsISpy()
{
    if (!IsWideScreen())
        return;
    static Render::Texture* const rightBar = barTexture("RightBar");
    static Render::Texture* const leftBar = barTexture("LeftBarISpy");
    drawBars(rightBar, leftBar);
}

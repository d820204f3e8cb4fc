/*
 * Widens drawing to the whole display and back again. Begin and End must come in pairs around the
 * drawing; each computes the side areas afresh, so the display must not change between them or the
 * two shifts no longer cancel.
 */
#include "Shell/WideScreen.h"

#include "Render/RenderDeviceInterface.h"
#include "math/FRect.h"
#include "math/IRect.h"
#include "math/Vector3.h"

namespace WideScreen {

namespace {

// The logical screen on the display in logical units, each part truncated: x and y are the widths
// of the side areas.
IRect logicalOnDisplay()
{
    const FRect r = Render::device->GetDeviceRectInLogical();
    return IRect(static_cast<int>(r.xStart), static_cast<int>(r.yStart), static_cast<int>(r.xEnd - r.xStart),
                 static_cast<int>(r.yEnd - r.yStart));
}

} // namespace

// The null test also protects the callers below, which use the device only after this returned
// true.
bool IsWideScreen() { return Render::device && Render::device->IsScreenNarrowerThanDevice(); }

void BeginWideScreenDraw()
{
    if (!IsWideScreen())
        return;
    const IRect r = logicalOnDisplay();
    // Side areas of 133 beside a logical width of 800 give 2 * 133 + 800 = 1066 units; the shift
    // by 133 then puts logical x 0 back at its place.
    Render::device->SetOrthoProjection(static_cast<float>(2 * r.x + r.width), static_cast<float>(2 * r.y + r.height),
                                       -1000.0f, 1000.0f);
    Render::device->Translate(math::Vector3(static_cast<float>(r.x), static_cast<float>(r.y), 0.0f));
    Render::device->ResetViewportToDevice();
}

void EndWideScreenDraw()
{
    if (!IsWideScreen())
        return;
    const IRect r = logicalOnDisplay();
    const int width = Render::device->GetScreenWidth();
    const int height = Render::device->GetScreenHeight();
    Render::device->SetViewport(0, 0, width, height);
    Render::device->Translate(math::Vector3(static_cast<float>(-r.x), static_cast<float>(-r.y), 0.0f));
    Render::device->SetOrthoProjection(static_cast<float>(width), static_cast<float>(height), -1000.0f, 1000.0f);
}

} // namespace WideScreen

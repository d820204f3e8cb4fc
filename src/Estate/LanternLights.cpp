/*
 * Runs a lamp's two effects from one flag: Start fills the pointer that MoveRays later needs,
 * ClickAt flips the flag, and both draw methods test it.
 */
#include "Estate/LanternLights.h"

#include "Estate/DecorationEffects.h"
#include "Shell/Widgets/WidgetXml.h"
#include "math/IPoint.h"
#include "math/IRect.h"

void LanternLights::Start(const FPoint& at)
{
    light = StartDecorationEffect(lightEffects, unknownEffects, "LanternLight", at);
    rays = StartDecorationEffect(raysEffects, unknownEffects, "LanternRays", at);
}

void LanternLights::ClickAt(const IRect& rect, const IPoint& pos)
{
    if (!rect.Contains(pos))
        return;
    // Neither effect is restarted or stopped here; only the drawing changes.
    lit = !lit;
    ShellWidgets::cursorPressed();
}

void LanternLights::MoveRays(const FPoint& at) { MoveDecorationEffect(raysEffects, rays, at); }

void LanternLights::DrawLight()
{
    if (lit)
        lightEffects.Draw();
}

void LanternLights::DrawRays()
{
    if (lit)
        raysEffects.Draw();
}

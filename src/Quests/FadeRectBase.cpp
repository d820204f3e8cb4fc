/*
 * Paints a solid black rectangle, or nothing without a device, and turns texturing back on for
 * whatever is drawn next.
 */
#include "Quests/FadeRectBase.h"

#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"

void FadeRectBase::Draw()
{
    if (!Render::device)
        return;
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, 255));
    Render::DrawRect(rect);
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

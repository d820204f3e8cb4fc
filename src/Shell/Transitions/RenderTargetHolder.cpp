/*
 * Keeps one render target and remakes it when drawing starts on a lost one. A user draws between
 * BeginRender and EndRender, then calls Bind to show the result, checking IsLost to know when to
 * draw again.
 */
#include "Shell/Transitions/RenderTargetHolder.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Target.h"

bool RenderTargetHolder::BeginRender(std::uint32_t clearArgb)
{
    Render::RenderDeviceInterface* device = Render::device;
    // A target that lost its objects or its content is replaced by a new one.
    if (target && target->needRedraw())
        device->DestroyTarget(target);
    if (!target)
        target = device->CreateTarget(width, height, true, true, true);
    if (!target)
        return false;
    // Unpacks 0xAARRGGBB into red, green, blue, alpha: 0x80FF4020 gives 255, 64, 32, 128.
    const Color clear(std::uint8_t(clearArgb >> 16), std::uint8_t(clearArgb >> 8), std::uint8_t(clearArgb),
                      std::uint8_t(clearArgb >> 24));
    device->BeginRenderToTarget(target, clear);
    drawing = true;
    return true;
}

void RenderTargetHolder::EndRender()
{
    // After a failed BeginRender this does nothing, so the calls may be paired without checking
    // the result.
    if (!drawing)
        return;
    drawing = false;
    Render::device->EndRenderToTarget();
}

void RenderTargetHolder::Bind()
{
    if (target && target->isCreated())
        target->Bind(0, 0);
}

// True also for a target whose content was lost; IsLost tells the two apart.
bool RenderTargetHolder::IsValid() const { return target && target->isCreated(); }

// Without a target this is false, so a first draw has to be decided by IsValid.
bool RenderTargetHolder::NeedsRedraw() const { return target && target->needRedraw(); }

bool RenderTargetHolder::IsLost() const { return target && target->isCreated() && target->needRedraw(); }

void RenderTargetHolder::Release()
{
    if (target)
        Render::device->DestroyTarget(target);
}

void RenderTargetHolder::Free()
{
    Release();
    target = nullptr;
}

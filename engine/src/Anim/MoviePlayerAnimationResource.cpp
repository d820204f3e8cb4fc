#include "Anim/MoviePlayerAnimationResource.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

MoviePlayerAnimationResource::~MoviePlayerAnimationResource() { Release(); }

void MoviePlayerAnimationResource::add(std::unique_ptr<Render::Texture> frame) { frames.push_back(std::move(frame)); }

Render::Texture* MoviePlayerAnimationResource::at(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return frames[static_cast<std::size_t>(index)].get();
}

void MoviePlayerAnimationResource::Release()
{
    // The device keeps a pointer to the texture bound last: take every frame off it before the
    // frames go.
    if (Render::device)
        for (const auto& frame : frames)
            frame->Release();
}

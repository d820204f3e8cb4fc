/*
 * Gets both button pictures from the resource manager on construction, then measures and draws the
 * button from its public position and pressed state.
 */
#include "Editors/ApplyButton.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Texture.h"

ApplyButton::ApplyButton()
    : pressedTexture(Core::ResourceManagerImpl::instance().getTexture("Apply_press", true)),
      normalTexture(Core::ResourceManagerImpl::instance().getTexture("Apply_normal", true))
{
}

IRect ApplyButton::rect() const
{
    // The normal picture sizes the area even while pressed, so it never changes with the state.
    const IRect size = normalTexture ? normalTexture->getBitmapRect() : IRect();
    return IRect(position.x, position.y, size.width, size.height);
}

void ApplyButton::Draw() const
{
    if (Render::Texture* picture = pressed ? pressedTexture : normalTexture)
        picture->Draw(position.x, position.y);
}

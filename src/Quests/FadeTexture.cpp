/*
 * Draws a borrowed texture at a fixed point; without one it draws nothing and its bounds shrink to
 * zero size at that point.
 */
#include "Quests/FadeTexture.h"

#include "Render/Texture.h"

FadeTexture::FadeTexture(const IPoint& position, Render::Texture* texture)
    : position(position), texture(texture)
{
}

void FadeTexture::Draw()
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    texture->DrawAtPoint(position);
}

IRect FadeTexture::getBounds() const
{
    return texture ? IRect(position.x, position.y, texture->width, texture->height) : IRect(position.x, position.y, 0, 0);
}

/*
 * Reads one picture of a help step from its XML element and draws it through the render device,
 * shifted from the position it was given by an amount that depends on its state.
 */
#include "Quests/HelpImage.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Quests/HelpXml.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"

HelpImage::HelpImage(const rapidxml::xml_node<char>* element)
    : texture(Core::ResourceManagerImpl::instance().getTexture(HelpXml::text(element, "textureId"), true)),
      position(HelpXml::integer(element, "x", 0), HelpXml::integer(element, "y", 0)),
      state(HelpXml::text(element, "state"))
{
}

IPoint HelpImage::drawnAt() const
{
    // The offsets undo the text margins these pictures sit in.
    if (state == "up")
        return IPoint(position.x, position.y - 40);
    // A "right" picture placed at x 100 is drawn at 75, a "left" one at 125; y stays as read.
    if (state == "right")
        return IPoint(position.x - 25, position.y);
    if (state == "left")
        return IPoint(position.x + 25, position.y);
    return position; // "down" and anything else
}

void HelpImage::Draw() const
{
    if (!texture || !Render::device)
        return;
    // The translation carries the whole offset, so the texture itself is drawn at (0, 0); the pop
    // keeps the shift out of later drawing.
    Render::device->PushMatrix();
    const IPoint at = drawnAt();
    Render::device->Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
    texture->Bind(0, 0);
    texture->DrawAtPoint(IPoint(0, 0));
    Render::device->PopMatrix();
}

int HelpImage::pictureWidth() const
{
    return texture ? texture->width : 0;
}

int HelpImage::pictureHeight() const
{
    return texture ? texture->height : 0;
}

/*
 * Draws one texture and lets its opaque pixels decide about presses and hovering. The constructor
 * and the "SetTexture" message both go through useTexture(), which keeps picture, input mask and
 * size in step. MouseDown records where a press began, and MouseMove uses that state to drag the
 * panel and to choose the cursor.
 */
#include "GUI/Panels/Panel.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

Panel::Panel(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    mouseActive = false;
    const TiXmlElement* textureElement = element ? element->FirstChildElement("texture") : nullptr;
    if (!textureElement)
        return;
    flippedHor = Xml::getBoolAttribute(textureElement, "flippedHor");
    useTexture(
        Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(textureElement, "name"), true));
}

void Panel::useTexture(::Render::Texture* picture)
{
    texture = picture;
    inputMask = picture;
    if (picture)
    {
        // Only the size comes from the picture; the position stays. A null picture leaves the old
        // rectangle in place, but Draw and MouseDown then do nothing.
        const IRect size = picture->getBitmapRect();
        setRect(IRect(position.x, position.y, size.width, size.height));
    }
}

bool Panel::opaqueAt(const IPoint& point)
{
    // Callers must have checked that texture is not null. HitTest comes first, and the point is
    // then made relative to the rectangle for the pixel lookup.
    return HitTest(point) && !texture->isTransparentAt(point.x - rect.x, point.y - rect.y);
}

bool Panel::MouseDown(const IPoint& point)
{
    if (!texture || isStatic || !opaqueAt(point))
        return false;
    pressed = true;
    pressPoint = point;
    pressPosition = position;
    if (getCursor())
        getCursor()->SetPressed();
    return true;
}

void Panel::MouseMove(const IPoint& point)
{
    if (pressed && !freeze)
        dragTo(point);
    if (!texture)
        return;
    mouseOver = opaqueAt(point);
    // With mouseActive, hovering is enough unless the panel is static; without it the panel must
    // be held down.
    if (mouseOver && ((!isStatic && mouseActive) || (!mouseActive && pressed)))
        cursorActive();
}

void Panel::Draw()
{
    if (!texture)
        return;
    if (!flippedHor)
    {
        texture->DrawAtPoint(position);
        return;
    }
    const IRect size = texture->getBitmapRect();
    const IRect allocated = texture->getTextureRect();
    // The picture may fill just part of its allocated texture: 100 pixels of 128 give u = 0.78.
    // Passing u before 0 mirrors the picture without showing the unused part.
    const float u = allocated.width > 0 ? static_cast<float>(size.width) / static_cast<float>(allocated.width) : 1.0f;
    const float v = allocated.height > 0 ? static_cast<float>(size.height) / static_cast<float>(allocated.height) : 1.0f;
    texture->DrawRectUV(IRect(position.x, position.y, size.width, size.height), u, 0.0f, 0.0f, v);
}

void Panel::AcceptMessage(const Message& message)
{
    if (message.is("SetTexture"))
        useTexture(Core::ResourceManagerImpl::instance().getTexture(message.getData(), true));
    else if (message.is("SetTextureFlippedHor"))
        flippedHor = message.getIntegerParam() != 0;
}

} // namespace GUI

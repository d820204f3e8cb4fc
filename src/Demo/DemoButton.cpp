/*
 * Shows a picture as a button and posts a "press" message under the widget's name when a press is
 * released over it.
 */
#include "Demo/DemoButton.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

namespace Demo {

DemoButton::DemoButton(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    freeze = true; // a button stays where the layer file put it
    const std::string textureId = element ? Xml::getStringAttribute(element, "texture") : "";
    if (!textureId.empty())
        picture = Core::ResourceManagerImpl::instance().getTexture(textureId, true);
    // The picture's size is used only when width and height are both 0; a size with either one set
    // is kept.
    if (picture && width == 0 && height == 0)
    {
        const IRect size = picture->getBitmapRect();
        setRect(IRect(position.x, position.y, size.width, size.height));
    }
}

void DemoButton::MouseUp(const IPoint& point)
{
    // Read before the base class handles the release, which may change the pressed state.
    const bool wasPressed = pressed;
    Widget::MouseUp(point);
    if (!wasPressed || !HitTest(point))
        return; // released elsewhere: no click
    Message click(name, "press");
    // With a layer name the message is aimed at that layer; otherwise no target is set.
    if (!layerName.empty())
        click.setTargetLayer(layerName);
    Core::MessageManagerImpl::putMessage(click);
}

void DemoButton::Draw()
{
    if (!picture)
        return;
    if (::Render::device)
    {
        // The picture's corners are transparent.
        ::Render::device->EnableBlending(true);
        ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
    }
    picture->DrawAtPoint(position);
}

} // namespace Demo

/*
 * Wraps a StretchBox as a widget: the box draws itself over the widget's rectangle and its
 * transparent pixels let the mouse through. Presses and releases go to the base class for the
 * pressed state, and messages are posted around those calls.
 */
#include "GUI/Panels/StretchBoxPanel.h"

#include "Core/App/MessageManagerImpl.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

StretchBoxPanel::StretchBoxPanel(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    // Presence alone switches this on, whatever the value says.
    mouseActive = element && Xml::hasAttribute(element, "mouse_active");
    if (!element)
        return;
    box.Load(element->FirstChildElement("box"));
    // The picture's size serves as a default when the base class has left both dimensions at 0.
    if (width == 0 && height == 0 && box.getTexture())
    {
        const IRect size = box.getTexture()->getBitmapRect();
        setRect(IRect(position.x, position.y, size.width, size.height));
    }
}

bool StretchBoxPanel::HitTest(const IPoint& point)
{
    const IPoint local = point - position;
    // The box reports transparency, hence the negation.
    return !box.HitTest(static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(width),
                        static_cast<float>(height));
}

bool StretchBoxPanel::MouseDown(const IPoint& point)
{
    const bool taken = Widget::MouseDown(point);
    if (taken && mouseActive && !name.empty())
        Core::MessageManagerImpl::putMessage(Message(name, "down"));
    return taken;
}

void StretchBoxPanel::MouseUp(const IPoint& point)
{
    // Tests pressed before the base class handles the release. The point is not checked, so a
    // release away from the panel still counts as a click.
    if (pressed && mouseActive && !name.empty())
    {
        Message click(name, "click");
        if (!layerName.empty())
            click.setTargetLayer(layerName);
        Core::MessageManagerImpl::putMessage(click);
    }
    Widget::MouseUp(point);
}

void StretchBoxPanel::Draw()
{
    box.Draw(static_cast<float>(rect.x), static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y),
             static_cast<float>(rect.y + rect.height));
}

} // namespace GUI

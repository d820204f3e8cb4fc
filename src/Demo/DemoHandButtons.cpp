/*
 * Builds a list of hand buttons from a layer element's children and forwards the widget's input,
 * time and drawing to that list. Mouse points gain the parent's offset on the way in. Drawing uses
 * the widget's position twice, once through the device matrix and once as a screen position for
 * the list.
 */
#include "Demo/DemoHandButtons.h"

#include "Render/RenderDeviceInterface.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Xml/TinyXml.h"

namespace Demo {

DemoHandButtons::DemoHandButtons(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    for (const TiXmlElement* child = element ? element->FirstChildElement("Button") : nullptr; child;
         child = child->NextSiblingElement("Button"))
        buttons.Add(new HandButtonWithBlick(child, nullptr));
}

// Mouse points arrive in the parent's units; the buttons' hit rectangles are in screen units.
bool DemoHandButtons::MouseDown(const IPoint& point) { return buttons.MouseDown(point + getParentOffset()); }

void DemoHandButtons::MouseUp(const IPoint& point) { buttons.MouseUp(point + getParentOffset()); }

void DemoHandButtons::MouseMove(const IPoint& point)
{
    bool handled = false;
    buttons.MouseMove(point + getParentOffset(), &handled);
}

void DemoHandButtons::Update(float dt)
{
    // The first button sparkles for ever, to show the sparkle.
    if (!buttons.getButtons().empty())
        if (auto* first = dynamic_cast<HandButtonWithBlick*>(buttons.getButtons().front()))
            first->Blick();
    buttons.Update(dt);
}

void DemoHandButtons::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    // The matrix carries only the widget's own position, while the list receives it with the
    // parent's offset added: the units in which the mouse points are tested.
    buttons.Draw(position + getParentOffset(), 1.0f);
    device->PopMatrix();
}

} // namespace Demo

/*
 * Keeps one rich text, turns incoming messages into its variables and draws it at the widget's
 * position with alpha blending.
 */
#include "Demo/DemoText.h"

#include "Core/App/Message.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"

namespace Demo {

DemoText::DemoText(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element)
    , text(element ? Xml::getStringAttribute(element, "text") : "", element ? Xml::getStringAttribute(element, "style") : "",
           nullptr)
{
}

void DemoText::AcceptMessage(const Message& message)
{
    // No message is filtered out: even one meant as a command, such as "Init", sets a variable of
    // that name.
    text.setVariable(message.getPublisher(), message.getData());
}

Message DemoText::QueryState(const Message& message)
{
    // The answer carries the widget's own name; other queries get a default message.
    if (message.getPublisher() == "text")
        return Message(name, text.getText());
    return Message();
}

void DemoText::Draw()
{
    if (::Render::device)
    {
        ::Render::device->EnableBlending(true);
        ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
    }
    text.Draw(static_cast<float>(position.x), static_cast<float>(position.y));
}

} // namespace Demo

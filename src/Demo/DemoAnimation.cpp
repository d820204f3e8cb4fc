/*
 * Looks up a frame animation and a streaming animation by the ids in the widget's element, then
 * advances and draws whichever were found. If both are present, both run and the streaming one is
 * drawn on top.
 */
#include "Demo/DemoAnimation.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Animations/Animation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"

namespace Demo {

DemoAnimation::DemoAnimation(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    const std::string frameId = element ? Xml::getStringAttribute(element, "animation") : "";
    const std::string streamId = element ? Xml::getStringAttribute(element, "streaming") : "";
    if (!frameId.empty())
        frames = resources.getAnimation(frameId);
    if (!streamId.empty())
        stream = resources.getStreamingAnimation(streamId);
}

void DemoAnimation::Update(float dt)
{
    if (frames)
        frames->Update(dt);
    if (stream)
        stream->Update(dt);
}

void DemoAnimation::Draw()
{
    if (::Render::device)
    {
        ::Render::device->EnableBlending(true);
        ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
    }
    if (frames)
        frames->DrawAt(position);
    if (stream)
    {
        // The streaming animation keeps its own position, so it is set before each Draw to follow
        // the widget; the frame animation gets it as an argument.
        stream->position = position;
        stream->Draw();
    }
}

} // namespace Demo

#include "Anim/Layered/LoAnimation.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Animations/Animation.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

LoAnimation::LoAnimation(const TiXmlElement* element)
    : animationId(Xml::getStringAttribute(element, "animation"))
{
    if (!animationId.empty())
        animation = Core::ResourceManagerImpl::instance().getAnimation(animationId);
}

LoAnimation::~LoAnimation() = default;

// The current frame centred on the rotation centre. The animation draws its own frame (its cell
// of a strip, its blend into the next frame, its mirroring), so the scale goes on the matrix.
void LoAnimation::Draw()
{
    if (!animation)
        return;
    const float w = float(animation->getFrameWidth());
    const float h = float(animation->getFrameHeight());
    Render::BeginColor(color);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x + rotX * scale, y + rotY * scale, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Scale(scale * scaleX, scale * scaleY, 1.0f);
    Render::device->Translate(math::Vector3(-(w / 2.0f + rotX), -(h / 2.0f + rotY), 0.0f));
    animation->DrawAt(IPoint(0, 0));
    Render::device->PopMatrix();
    Render::EndColor();
}

void LoAnimation::Update(float dt)
{
    if (animation)
        animation->Update(dt);
}

void LoAnimation::Upload()
{
    if (animation)
        Core::ResourceManagerImpl::instance().UploadResource(animationId);
}

void LoAnimation::Release()
{
    if (animation)
        Core::ResourceManagerImpl::instance().ReleaseResource(animationId);
}

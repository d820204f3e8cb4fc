/*
 * Moves a cloud along an arc and draws it there. The constructor reads the settings and starts the
 * orbit, Update advances it, and DrawPicture turns its angle and height into a place. All of them
 * depend on drifting, so a cloud lacking a required setting behaves as a plain item.
 */
#include "SceneObjects/ISpyCloud.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/Random.h"

ISpyCloud::ISpyCloud(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyItem(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    drifting = motion::requireAttributes(attributes, {"angleBegin", "angleEnd", "heightBegin", "heightEnd"}, objectId,
                                         "Cloud");
    if (!drifting)
        return;
    settings.angleBegin = sceneattr::number(attributes, "angleBegin");
    settings.angleEnd = sceneattr::number(attributes, "angleEnd");
    settings.heightBegin = sceneattr::number(attributes, "heightBegin");
    settings.heightEnd = sceneattr::number(attributes, "heightEnd");
    settings.heightDown = sceneattr::number(attributes, "heightDown", 450.0f);
    settings.scale = sceneattr::number(attributes, "scale", 1.0f);
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const float r1 = math::RandomFloat(1.0f);
    const float r2 = math::RandomFloat(1.0f);
    const float r3 = math::RandomFloat(1.0f);
    orbit.start(settings, r1, r2, r3);
}

void ISpyCloud::Update(float dt)
{
    ISpyItem::Update(dt);
    if (drifting)
        orbit.step(settings, dt);
}

void ISpyCloud::DrawPicture()
{
    if (!drifting)
    {
        ISpyItem::DrawPicture();
        return;
    }
    if (!texture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect r = texture->getTextureRect();
    device.PushMatrix();
    device.Translate(math::Vector3(kPivotX, -settings.heightDown, 0.0f));
    // The turn precedes the step outwards, so the step follows the turned axis. At angle 0, with
    // heightDown 450 and height 800, the cloud's centre lands on (512, 350).
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -orbit.angle);
    device.Translate(math::Vector3(0.0f, orbit.height, 0.0f));
    device.Translate(math::Vector3(static_cast<float>(-(r.width / 2)), static_cast<float>(-(r.height / 2)), 0.0f));
    texture->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

/*
 * Lays a fan of rays once, in the constructor, and animates it purely through time and alpha.
 * Update advances those two values; DrawPicture derives each ray's pose and colour from them and
 * leaves the stored rays unchanged. Without the ray texture the object still updates but draws
 * nothing.
 */
#include "SceneObjects/ISpyLightRays.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

#include <algorithm>

namespace {

constexpr int kMostRays = 10000;

// Asks hasTexture first, so a missing picture comes back as null for the constructor to log.
Render::Texture* rayPicture()
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    return resources.hasTexture(ISpyLightRays::kRayTexture) ? resources.getTexture(ISpyLightRays::kRayTexture, true)
                                                            : nullptr;
}

} // namespace

ISpyLightRays::ISpyLightRays(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyItem(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    rayType = motion::truncated(sceneattr::number(attributes, "RayType"));
    rayScale = sceneattr::number(attributes, "scale");
    // The member's initial value serves as the fallback, so the defaults are kept in one place,
    // the class declaration.
    upY = sceneattr::number(attributes, "upY", upY);
    downY = sceneattr::number(attributes, "downY", downY);
    addAngle = sceneattr::number(attributes, "addAngle", addAngle);
    // Keeps level data within bounds: -5 becomes 0 and 20000 becomes 10000.
    rayCount = std::clamp(motion::truncated(sceneattr::number(attributes, "N", 40.0f)), 0, kMostRays);
    if (!sceneattr::has(attributes, "downX"))
        logError("Scene object", "'" + objectId + "' of type LightRays: the attribute \"downX\" is missing; it takes 0");
    downX = sceneattr::number(attributes, "downX");
    rayTexture = rayPicture();
    if (!rayTexture)
        logError("Scene object", "'" + objectId + "' of type LightRays: there is no texture \"ISpyLightRay\"; no ray is drawn");
    scenelight::FanSettings fan;
    fan.count = rayCount;
    fan.upY = upY;
    fan.downX = downX;
    fan.downY = downY;
    fan.addAngle = addAngle;
    // The settings are used here and not read again from the level, so changing upY or addAngle
    // later would not move the rays.
    rays = scenelight::layFan(fan);
}

void ISpyLightRays::Update(float dt)
{
    time += 1.5f * dt;
    // Rises by 8 a second and stops at 8, so it is 2 after 0.25 s and full after one second.
    alphaMin = std::min(alphaMin + 8.0f * dt, 8.0f);
}

void ISpyLightRays::DrawPicture()
{
    // Leaves before any device state is touched, so nothing needs restoring.
    if (!rayTexture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    rayTexture->Bind();
    device.SetBlendMode(Render::BLEND_ADD);
    device.PushMatrix();
    const scenelight::AlphaRange alpha = alphaRange();
    const float halfHeight = static_cast<float>(rayTexture->getBitmapRect().height / 2);
    for (std::size_t i = 0; i < rays.size(); ++i)
    {
        // The index goes into both the pose and the colour, so a ray keeps the same s from frame
        // to frame.
        const auto s = static_cast<float>(i);
        const scenelight::RayPose pose = scenelight::rayPose(rays[i], time, s, rayScale, rayType != 0);
        device.PushMatrix();
        device.Translate(math::Vector3(pose.dx, pose.dy, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), pose.turn);
        // Scaling comes last in the calls, so it acts along the ray's own axes: length on x, width
        // on y, whatever the turn.
        device.Scale(pose.length, pose.width, 1.0f);
        Render::BeginColor(scenelight::rayColour(time, s, alpha));
        // Starting at x 0 and half the height down puts the middle of the ray's left edge on its
        // origin, so length stretches it away from its start; a height of 64 gives y -32.
        rayTexture->DrawAtF(FPoint(0.0f, -halfHeight));
        Render::EndColor();
        device.PopMatrix();
    }
    device.PopMatrix();
    // Additive blending must not leak into what is drawn next.
    device.SetBlendMode(Render::BLEND_ALPHA);
}

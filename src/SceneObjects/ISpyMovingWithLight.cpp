/*
 * Draws a swinging lamp whose light and flame flicker. MouseMove stores the last mouse step for
 * the swing, Update advances the swing and a separate light clock, and DrawPicture derives
 * brightness and flame size from that clock and the swing angle. Light and flame are optional, and
 * a null texture skips its part of the drawing.
 */
#include "SceneObjects/ISpyMovingWithLight.h"

#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"

#include <algorithm>
#include <cmath>

ISpyMovingWithLight::ISpyMovingWithLight(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner), swing(sceneattr::attributesOf(node), IRect(0, 0, 0, 0), false)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    const std::string lightId = sceneattr::text(attributes, "light");
    if (field && !lightId.empty())
        light = field->getTexture(lightId);
    timeScale = sceneattr::number(attributes, "time_scale", 1.0f);
    // The flame needs its texture name and both offsets; if one is missing, flame stays null and
    // is not drawn.
    if (field && sceneattr::has(attributes, "tongue") && sceneattr::has(attributes, "tongue_x")
        && sceneattr::has(attributes, "tongue_y"))
    {
        flame = field->getTexture(sceneattr::text(attributes, "tongue"));
        flameOffset = FPoint(sceneattr::number(attributes, "tongue_x"), sceneattr::number(attributes, "tongue_y"));
    }
}

float ISpyMovingWithLight::flicker(float t, float angle)
{
    const float s1 = std::sin(t + 0.34f);
    // The first line lies between 0.6 and 0.9 and the second adds at most 0.1 either way, so the
    // result stays within 0.5 to 1. At t = 0 it is 0.75.
    const float a = (std::sin(0.43f * t) * s1 + 1.0f) * 0.15f + 0.6f
                    + std::sin(10.0f * t) * 0.1f * std::sin(7.39f * t + 0.01f * angle);
    return std::min(a, 1.0f);
}

void ISpyMovingWithLight::DrawPicture()
{
    Render::RenderDeviceInterface& device = *Render::device;
    motion::pushTurnAbout(swing.pivot, swing.law.angle);
    ISpyItem::DrawPicture();
    const float t = lightTime;
    const float a = flicker(t, swing.law.angle);
    if (flame)
    {
        Render::BeginAlpha(0.75f + 0.25f * std::sin(0.3f * t) * std::sin(t + 0.34f));
        device.PushMatrix();
        // Moving before scaling keeps the flame's attachment point fixed while its size flickers.
        device.Translate(math::Vector3(flameOffset.x, flameOffset.y, 0.0f));
        device.ScaleUniform(a);
        flame->DrawAtPoint(IPoint(-flame->getTextureRect().width / 2, 0));
        device.PopMatrix();
        Render::EndAlpha();
    }
    if (light)
    {
        Render::BeginAlpha(a);
        light->DrawAtPoint(IPoint(0, 0));
        Render::EndAlpha();
    }
    // Popped last, so light and flame swing with the picture.
    device.PopMatrix();
}

bool ISpyMovingWithLight::HitTest(const IPoint& p)
{
    return swing.inRect(p) || ISpyPurchase::HitTest(p);
}

void ISpyMovingWithLight::Update(float dt)
{
    ISpyPurchase::Update(dt);
    // Caps the light clock's step: a frame of 0.05 s advances it by only 0.01 times timeScale,
    // while the swing gets the full dt.
    const float h = std::min(dt, 0.01f);
    swing.Update(dt);
    lightTime += timeScale * h;
}

void ISpyMovingWithLight::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    swing.over = HitTest(p);
    swing.mouse.previous = swing.mouse.current;
    swing.mouse.current = p;
}

math::Vector3 ISpyMovingWithLight::TransformChildPoint(FPoint point, bool withRotation)
{
    const FPoint r(point.x - static_cast<float>(position.x), point.y - static_cast<float>(position.y));
    return swing.childTransform(r, withRotation) + ISpyItem::TransformChildPoint(point, withRotation);
}

/*
 * Draws a hand that tilts and returns after each start of the effect, then lets the base class
 * draw over it.
 */
#include "SceneObjects/ISpySpray.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/ObjectAttributes.h"

namespace {
constexpr float kHandTilt = 40.0f;
const math::Vector3 kHandPivot(22.0f, 93.0f, 0.0f);
const IPoint kHandOffset(-22, -31);
} // namespace

ISpySpray::ISpySpray(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyClickEffect(node, owner)
{
    const std::string id = attributeText(attributesOf(node), "SprayHand");
    if (!id.empty() && field)
        hand = field->getTexture(id);
}

// A straight rise and fall: with a delay of 2 seconds the tilt is 20 degrees at 0.5, 40 at 1 and
// 20 again at 1.5.
float ISpySpray::handAngle(float sinceStart, float delay)
{
    // Also keeps a zero delay away from the division below.
    if (!(sinceStart < delay) || !(delay > 0.0f))
        return 0.0f;
    float c = sinceStart / delay;
    if (c > 0.5f)
        c = 1.0f - c;
    return 2.0f * c * kHandTilt;
}

void ISpySpray::DrawPicture()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // The hand's offset counts from this pivot, so when upright it is drawn at (0, 62).
    device.Translate(kHandPivot);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), handAngle(getSinceStart(), getDelay()));
    if (hand)
        hand->DrawAtPoint(kHandOffset);
    device.PopMatrix();
    ISpyClickEffect::DrawPicture();
}

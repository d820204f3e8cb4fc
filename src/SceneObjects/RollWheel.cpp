/*
 * Draws one wheel whose turn is worked out afresh from the total distance rolled, so no angle is
 * stored and the wheel cannot drift out of step with its object. A wheel without a texture draws
 * nothing.
 */
#include "SceneObjects/RollWheel.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/RollingLaws.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "Xml/Attributes.h"

RollWheel::RollWheel(const rapidxml::xml_node<char>* koleso, ISpyField* owner) : field(owner)
{
    position = math::Vector3(sceneattr::number(koleso, "x"), sceneattr::number(koleso, "y"), 0.0f);
    radius = sceneattr::number(koleso, "radius");
    const std::string id = Xml::getStringAttribute(koleso, "texture");
    if (field && !id.empty())
        texture = field->getTexture(id);
}

float RollWheel::turnFor(float rolled) const
{
    // For a radius of 50 a roll of 157.08 is half the circumference and gives -180 degrees. A
    // missing radius reads as 0, and the wheel then slides without turning.
    return -motion::rolledDegrees(rolled, radius);
}

void RollWheel::Draw(float rolled) const
{
    if (!texture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect size = texture->getTextureRect();
    const math::Vector3 half(static_cast<float>(size.width) * 0.5f, static_cast<float>(size.height) * 0.5f, 0.0f);
    device.PushMatrix();
    device.Translate(position);
    // The position is that of the picture's corner, so the frame moves on to the picture's middle
    // for the turn and back by the same half afterwards. Without this pair the wheel would swing
    // round its corner.
    device.Translate(half);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), turnFor(rolled));
    device.Translate(math::Vector3(-half.x, -half.y, 0.0f));
    texture->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

/*
 * Rolls a ball along a track and turns its picture to match the distance covered. MouseMove feeds
 * the track, Update steps it, and drawing, hit test, position and child offset take their shift
 * from it. drawBall takes an extra tilt so that a derived class can reuse the whole drawing.
 */
#include "SceneObjects/ISpyRollRotate.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/RollingLaws.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyRollRotate::ISpyRollRotate(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    track.read(attributes);
    radius = sceneattr::number(attributes, "Radius", radius);
    const std::string blickId = sceneattr::text(attributes, "blick");
    if (field && !blickId.empty())
        blick = field->getTexture(blickId);
}

void ISpyRollRotate::Update(float dt)
{
    ISpyPurchase::Update(dt);
    track.step(dt);
}

void ISpyRollRotate::MouseMove(const IPoint& p)
{
    // HitTest already allows for the roll, so the ball is caught where it now lies.
    track.follow(p, HitTest(p));
}

bool ISpyRollRotate::HitTest(const IPoint& p)
{
    return ISpyPurchase::HitTest(p - track.wholeOffset());
}

IPoint ISpyRollRotate::GetPosition() const
{
    return position + track.wholeOffset();
}

math::Vector3 ISpyRollRotate::TransformChildPoint(FPoint, bool)
{
    return track.childOffset();
}

float ISpyRollRotate::rollTurn() const
{
    return motion::rolledDegrees(track.rolled(), radius);
}

void ISpyRollRotate::DrawPicture()
{
    drawBall(0.0f);
}

void ISpyRollRotate::drawBall(float tilt)
{
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint r = track.rollOffset();
    device.PushMatrix();
    device.Translate(math::Vector3(r.x, r.y, 0.0f));
    if (texture)
    {
        const IRect size = texture->getTextureRect();
        const FPoint half(static_cast<float>(size.width) * 0.5f, static_cast<float>(size.height) * 0.5f);
        // This inner matrix turns the ball about its centre: the origin moves to the middle of the
        // texture, and the picture is then drawn from minus half its size.
        device.PushMatrix();
        device.Translate(math::Vector3(half.x, half.y, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, -1.0f), rollTurn());
        if (tilt != 0.0f)
            device.Rotate(math::Vector3(0.0f, 0.0f, -1.0f), tilt);
        texture->DrawAtF(FPoint(-half.x, -half.y));
        device.PopMatrix();
    }
    // Drawn after the inner matrix is popped, so the highlight follows the roll but not the turn.
    if (blick)
        blick->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

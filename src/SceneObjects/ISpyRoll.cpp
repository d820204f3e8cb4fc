/*
 * Rolls an object along a track under the mouse and draws it with its wheels. MouseMove hands the
 * track the point and whether it hit, Update steps the track, and the drawing, hit test, position
 * and child offset all read their shift from that one track, so position itself is left unchanged
 * here.
 */
#include "SceneObjects/ISpyRoll.h"

#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/SceneObjectAttributes.h"

#include <cmath>
#include <string>

namespace {

// A cart or a barrow has a few wheels; each is drawn every frame.
constexpr std::size_t kMostWheels = 64;

} // namespace

ISpyRoll::ISpyRoll(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    track.read(attributes);
    vibration = sceneattr::number(attributes, "vibration");
    vibrationScale = sceneattr::number(attributes, "vibration_scale", vibrationScale);
    if (!attributes)
        return;
    for (const sceneattr::Node* koleso = attributes->first_node("koleso"); koleso;
         koleso = koleso->next_sibling("koleso"))
    {
        // Checked before adding, so exactly 64 wheels pass without a message.
        if (wheels.size() == kMostWheels)
        {
            logError("ISpyRoll", objectId + " has more than " + std::to_string(kMostWheels)
                                     + " wheels (\"koleso\"); the rest are left out");
            break;
        }
        wheels.emplace_back(koleso, field);
    }
}

ISpyRoll::~ISpyRoll() = default;

void ISpyRoll::Update(float dt)
{
    ISpyPurchase::Update(dt);
    track.step(dt);
    // The shake depends on the distance rolled, not on time, so it holds still whenever the track
    // does. It stays within vibration either way.
    vibrationOffset = vibration * std::sin(track.rolled() * vibrationScale);
}

void ISpyRoll::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    track.follow(p, HitTest(p));
}

bool ISpyRoll::HitTest(const IPoint& p)
{
    // Moves the point back by the roll, so the base class can test it against the unmoved
    // position.
    return ISpyPurchase::HitTest(p - track.wholeOffset());
}

IPoint ISpyRoll::GetPosition() const
{
    return position + track.wholeOffset();
}

math::Vector3 ISpyRoll::TransformChildPoint(FPoint, bool)
{
    return track.childOffset();
}

void ISpyRoll::DrawPicture()
{
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint r = track.rollOffset();
    device.PushMatrix();
    device.Translate(math::Vector3(r.x, r.y, 0.0f));
    // The shake shifts only the drawing, wheels included; the hit test, position and children
    // ignore it.
    device.Translate(math::Vector3(0.0f, vibrationOffset, 0.0f));
    ISpyItem::DrawPicture();
    const float rolled = track.rolled();
    for (const RollWheel& wheel : wheels)
        wheel.Draw(rolled);
    device.PopMatrix();
}

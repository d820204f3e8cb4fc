/*
 * Swings a findable object as a pendulum driven by the mouse. MouseMove records the step and
 * whether it hit, the next Update feeds both to the swing and copies the resulting angle to
 * swingAngle, and DrawPicture turns the picture by that copy.
 */
#include "SceneObjects/ISpyMovingPurchase2.h"

#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyMovingPurchase2::ISpyMovingPurchase2(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner),
      swing(sceneattr::attributesOf(node), IRect(position.x, position.y, ISpyItem::pictureWidth(), ISpyItem::pictureHeight()),
            true)
{
}

void ISpyMovingPurchase2::DrawPicture()
{
    // Leaves one matrix on the stack, which the PopMatrix below removes.
    motion::pushTurnAbout(swing.pivot, swingAngle);
    ISpyItem::DrawPicture();
    Render::device->PopMatrix();
}

bool ISpyMovingPurchase2::HitTest(const IPoint& p)
{
    return swing.inRect(p) || ISpyPurchase::HitTest(p);
}

void ISpyMovingPurchase2::Update(float dt)
{
    ISpyPurchase::Update(dt);
    swing.Update(dt);
    // Each mouse step pushes once.
    swing.mouse.previous.x = swing.mouse.current.x;
    // Copied after the swing's update, so drawing uses this update's angle.
    swingAngle = swing.law.angle;
}

void ISpyMovingPurchase2::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    // HitTest comes first because follow needs its result.
    swing.over = HitTest(p);
    swing.mouse.follow(p, swing.over, 0);
}

math::Vector3 ISpyMovingPurchase2::TransformChildPoint(FPoint point, bool withRotation)
{
    const FPoint r(point.x - static_cast<float>(position.x), point.y - static_cast<float>(position.y));
    return swing.childTransform(r, withRotation) + ISpyItem::TransformChildPoint(point, withRotation);
}

FPoint ISpyMovingPurchase2::getCurrentPosition() const
{
    // The pivot is relative to the picture, so position is added.
    return FPoint(static_cast<float>(position.x) + swing.pivot.x, static_cast<float>(position.y) + swing.pivot.y);
}

/*
 * Puts a Moving swing on a findable object: time and mouse go to the base first, then to the
 * swing. The swing takes its texture, center and objectId from the base, which is therefore
 * constructed before it.
 */
#include "SceneObjects/ISpyMovingPurchase.h"

ISpyMovingPurchase::ISpyMovingPurchase(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner), swing(node, owner, texture, center, objectId)
{
}

ISpyMovingPurchase::~ISpyMovingPurchase() = default;

void ISpyMovingPurchase::Update(float dt)
{
    ISpyPurchase::Update(dt);
    swing.Update(dt);
}

void ISpyMovingPurchase::MouseMove(const IPoint& point)
{
    ISpyPurchase::MouseMove(point);
    swing.SetMousePoint(point);
}

math::Vector3 ISpyMovingPurchase::TransformChildPoint(FPoint point, bool withRotation)
{
    // The swing gets the point relative to this object's position, while the base call below gets
    // the unchanged field point.
    const math::Vector3 own = swing.TransformChildPoint(point.x - static_cast<float>(position.x),
                                                        point.y - static_cast<float>(position.y), withRotation);
    return own + ISpyItem::TransformChildPoint(point, withRotation);
}

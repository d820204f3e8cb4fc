/*
 * Turns a picture about its own pivot by a share of its parent's swing, read afresh at each
 * drawing, so it keeps no motion state.
 */
#include "SceneObjects/ISpyCarChild.h"

#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyCarChild::ISpyCarChild(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    reaction = sceneattr::number(attributes, "reaction", 1.0f);
    follows = motion::requireAttributes(attributes, {"TranslationPointX", "TranslationPointY"}, objectId, "CarChild");
    pivot = motion::pointPair(attributes, "TranslationPointX", "TranslationPointY");
    if (follows && parentId.empty())
    {
        motion::reportStill(objectId, "CarChild", "it has no \"parentID\"");
        follows = false;
    }
}

float ISpyCarChild::turn() const
{
    // A null parent gives no turn, so the part can be drawn without one; a swing of 20 with
    // reaction 0.5 gives 10.
    return follows && parent ? parent->getSwingAngle() * reaction : 0.0f;
}

void ISpyCarChild::DrawPicture()
{
    motion::pushTurnAbout(pivot, turn());
    ISpyItem::DrawPicture();
    Render::device->PopMatrix();
}

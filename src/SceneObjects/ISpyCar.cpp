/*
 * Shakes a picture under the mouse: MouseMove notes the hover, Update advances the trembling angle
 * and DrawPicture turns by it.
 */
#include "SceneObjects/ISpyCar.h"

#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyCar::ISpyCar(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    trembles = motion::requireAttributes(attributes, {"ampMax", "freq"}, objectId, "Car");
    ampMax = sceneattr::number(attributes, "ampMax");
    freq = sceneattr::number(attributes, "freq");
}

void ISpyCar::Update(float dt)
{
    ISpyPurchase::Update(dt);
    if (!trembles)
        return;
    tremble.step(over, ampMax, freq, dt);
    // The full angle is stored for the parts that read it; the tenth is taken only when drawing,
    // so 20 turns the car by 2 degrees.
    swingAngle = tremble.angle;
}

void ISpyCar::DrawPicture()
{
    const FPoint half(static_cast<float>(ISpyItem::pictureWidth() / 2), static_cast<float>(ISpyItem::pictureHeight() / 2));
    motion::pushTurnAbout(half, 0.1f * swingAngle);
    ISpyItem::DrawPicture();
    Render::device->PopMatrix();
}

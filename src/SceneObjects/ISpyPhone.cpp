/*
 * Draws a telephone body with a separate handset that trembles according to the mouse. MouseMove
 * sets the over flag, Update passes it to the tremble, and DrawPicture turns the handset by the
 * resulting angle. A null part means the handset is disabled, and both Update and DrawPicture
 * check it.
 */
#include "SceneObjects/ISpyPhone.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyPhone::ISpyPhone(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    // Returning here leaves part null, so the body still works alone.
    if (!motion::requireAttributes(attributes,
                                   {"ampMax", "freq", "TranslationPointX", "TranslationPointY", "posX", "posY"},
                                   objectId, "Phone"))
        return;
    part = motion::partTexture(field, node);
    if (!motion::requireTexture(part, "its handset \"_part\"", objectId, "Phone"))
        return;
    ampMax = sceneattr::number(attributes, "ampMax");
    freq = sceneattr::number(attributes, "freq");
    pivot = FPoint(sceneattr::number(attributes, "TranslationPointX"), sceneattr::number(attributes, "TranslationPointY"));
    partPosition = FPoint(sceneattr::number(attributes, "posX"), sceneattr::number(attributes, "posY"));
}

void ISpyPhone::Update(float dt)
{
    ISpyPurchase::Update(dt);
    if (part)
        tremble.step(over, ampMax, freq, dt);
}

void ISpyPhone::DrawPicture()
{
    ISpyItem::DrawPicture();
    if (!part)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(partPosition.x, partPosition.y, 0.0f));
    // The turn follows the move to partPosition, so pivot is measured from the handset's own
    // origin. This call pushes a second matrix, hence the two pops below.
    motion::pushTurnAbout(pivot, tremble.angle);
    part->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
    device.PopMatrix();
}

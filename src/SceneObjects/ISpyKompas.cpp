/*
 * Draws a compass whose needle follows the last mouse position. MouseMove just stores the point;
 * Update feeds the vector to it into the needle's motion, and DrawPicture lays the needle over the
 * picture. Both skip the needle when its texture is null.
 */
#include "SceneObjects/ISpyKompas.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyKompas::ISpyKompas(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    locTimeScale = sceneattr::number(attributes, "loc_time_scale", 1.0f);
    needleCentre = motion::pointPair(attributes, "x", "y");
    // Returning here leaves needleTexture null, which the other methods check.
    if (!motion::requireAttributes(attributes, {"strelka"}, objectId, "Kompas"))
        return;
    needleTexture = field ? field->getTexture(sceneattr::text(attributes, "strelka")) : nullptr;
    motion::requireTexture(needleTexture, "\"strelka\"", objectId, "Kompas");
}

void ISpyKompas::Update(float dt)
{
    ISpyPurchase::Update(dt);
    if (!needleTexture)
        return;
    // needleCentre is relative to the picture, so position comes off first: mouse 300, position
    // 100 and centre 50 give 150.
    const float vx = static_cast<float>(mouse.x - position.x) - needleCentre.x;
    const float vy = static_cast<float>(mouse.y - position.y) - needleCentre.y;
    needle.step(vx, vy, locTimeScale, dt);
}

void ISpyKompas::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    mouse = p;
}

void ISpyKompas::DrawPicture()
{
    ISpyItem::DrawPicture();
    if (!needleTexture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(needleCentre.x, needleCentre.y, 0.0f));
    // The 90 degrees are added for drawing only; the stored needle angle stays as the motion law
    // left it.
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), needle.needle + 90.0f);
    needleTexture->DrawAtPoint(
        IPoint(-needleTexture->getTextureRect().width / 2, -needleTexture->getBitmapRect().height / 2));
    device.PopMatrix();
}

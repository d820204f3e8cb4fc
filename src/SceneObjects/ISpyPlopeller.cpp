/*
 * Turns a set of blades on top of a findable picture. MouseMove stores whether the mouse hits the
 * picture or the blades, Update lets the spin move between two speeds accordingly, and DrawPicture
 * rotates the blades by the spin's angle. Null blades switch off the spin, the extra hit area and
 * the blade drawing.
 */
#include "SceneObjects/ISpyPlopeller.h"

#include "Levels/ISpyField.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyPlopeller::ISpyPlopeller(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    bladeCentre = FPoint(sceneattr::number(attributes, "x"), sceneattr::number(attributes, "y"));
    if (!motion::requireAttributes(attributes, {"tex_lopasti", "speed_0", "speed_1"}, objectId, "Plopeller"))
        return;
    blades = field ? field->getTexture(sceneattr::text(attributes, "tex_lopasti")) : nullptr;
    if (!motion::requireTexture(blades, "\"tex_lopasti\"", objectId, "Plopeller"))
        return;
    // The attributes hold turns per second and the spin works in degrees: 0.5 becomes 180.
    speed0 = sceneattr::number(attributes, "speed_0") * 360.0f;
    speed1 = sceneattr::number(attributes, "speed_1") * 360.0f;
}

void ISpyPlopeller::Update(float dt)
{
    ISpyPurchase::Update(dt);
    if (blades)
        spin.step(over, speed0, speed1, dt);
}

void ISpyPlopeller::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    over = HitTest(p);
}

bool ISpyPlopeller::HitTest(const IPoint& p)
{
    if (ISpyPurchase::HitTest(p))
        return true;
    if (!blades)
        return false;
    const IRect r = blades->getTextureRect();
    // Converts the point to coordinates inside the unrotated blade rectangle. With position.x 200,
    // centre 50 and width 100, p.x = 250 gives 50, the middle. The strict comparisons below
    // exclude a result of 0 or the full width.
    const int qx = p.x - motion::truncated(bladeCentre.x) + r.width / 2 - position.x;
    const int qy = p.y - motion::truncated(bladeCentre.y) + r.height / 2 - position.y;
    return qx > 0 && qy > 0 && qx < r.width && qy < r.height;
}

void ISpyPlopeller::DrawPicture()
{
    ISpyItem::DrawPicture();
    if (!blades)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect r = blades->getTextureRect();
    device.PushMatrix();
    device.Translate(math::Vector3(bladeCentre.x, bladeCentre.y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), spin.angle);
    // Shifts the blades by half their size so that they rotate about their middle.
    device.Translate(math::Vector3(static_cast<float>(-r.width / 2), static_cast<float>(-r.height / 2), 0.0f));
    blades->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

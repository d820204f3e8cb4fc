/*
 * Lets mouse strokes lift a piston that is drawn apart from the pump's body. MouseMove records the
 * step and whether it falls in the moving push rectangle, Update turns both into a new lift
 * height, and that height shifts the drawing and the rectangle alike. A null part disables the
 * lift.
 */
#include "SceneObjects/ISpyPump.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyPump::ISpyPump(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    // Both have defaults and are read before the checks, so leaving them out does not disable the
    // piston.
    addV = sceneattr::number(attributes, "AddV", 1.0f);
    maxHeight = sceneattr::number(attributes, "maxHeight", 0.0f);
    if (!motion::requireAttributes(attributes, {"posX", "posY"}, objectId, "Pump"))
        return;
    part = motion::partTexture(field, node);
    if (!motion::requireTexture(part, "its piston \"_part\"", objectId, "Pump"))
        return;
    partPosition = FPoint(sceneattr::number(attributes, "posX"), sceneattr::number(attributes, "posY"));
    const IRect own = part->getBitmapRect();
    // The fallback rectangle is the piston at rest in field coordinates, hence position plus
    // partPosition.
    rect = motion::pushRect(attributes, IRect(position.x + motion::truncated(partPosition.x),
                                              position.y + motion::truncated(partPosition.y), own.width, own.height));
}

bool ISpyPump::inLiftedRect(const IPoint& p) const
{
    // Shifting the point back equals moving the rectangle: with lift.h = 20, y = 120 is tested as
    // 100.
    return part && rect.Contains(IPoint(p.x, p.y - motion::truncated(lift.h)));
}

void ISpyPump::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    over = inLiftedRect(p);
    mouse.follow(p, over, 1);
}

void ISpyPump::Update(float dt)
{
    ISpyPurchase::Update(dt);
    if (part)
        lift.step(over, mouse.stepY(), addV, maxHeight, dt);
}

bool ISpyPump::HitTest(const IPoint& p)
{
    const bool opaque = texture && !texture->isTransparentAt(p.x - position.x, p.y - position.y);
    return opaque || inLiftedRect(p);
}

void ISpyPump::DrawPicture()
{
    // The piston is drawn first, so the body covers it where they overlap.
    if (part)
    {
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushMatrix();
        device.Translate(math::Vector3(partPosition.x, partPosition.y + lift.h, 0.0f));
        part->DrawAtPoint(IPoint(0, 0));
        device.PopMatrix();
    }
    ISpyPurchase::DrawPicture();
}

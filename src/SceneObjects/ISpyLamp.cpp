/*
 * Draws a glow whose brightness is driven by clicks or by mouse distance, as method selects. The
 * input handlers only set what the glow aims for; Update steps it and takes the pivot and turn
 * from the parent for DrawPicture to use.
 */
#include "SceneObjects/ISpyLamp.h"

#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyLamp::ISpyLamp(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    pivot = motion::pointPair(attributes, "TranslationPointX", "TranslationPointY");
    method = sceneattr::has(attributes, "method") ? sceneattr::text(attributes, "method") : std::string("onClick");
}

void ISpyLamp::DrawPicture()
{
    Render::RenderDeviceInterface& device = *Render::device;
    Render::BeginAlpha(glow.brightness);
    device.SetBlendMode(Render::BLEND_ADD);
    motion::pushTurnAbout(pivot, turnAngle);
    ISpyItem::DrawPicture();
    // Pops the matrix left by pushTurnAbout; blend mode and alpha are restored too, or later
    // drawing would inherit them.
    device.PopMatrix();
    device.SetBlendMode(Render::BLEND_ALPHA);
    Render::EndAlpha();
}

void ISpyLamp::Update(float dt)
{
    ISpyItem::Update(dt);
    if (method == "onClick")
        glow.stepOnClick(dt);
    else if (method == "onMove")
        glow.stepOnMove(dt);
    // While dark or without a parent, the last pivot and turn are kept, at first the level's point
    // and 0.
    if (glow.lit && parent)
    {
        const math::Vector3 t = parent->TransformChildPoint(FPoint(position), true);
        pivot = FPoint(t.x, t.y);
        turnAngle = t.z;
    }
}

void ISpyLamp::MouseMove(const IPoint& p)
{
    if (method != "onMove")
        return;
    const IPoint c = parent ? parent->GetCenter() : position;
    const float dx = static_cast<float>(c.x - p.x);
    const float dy = static_cast<float>(c.y - p.y);
    // Passes the squared distance: offsets of 30 and 40 give 2500, not 50.
    glow.aimAt(dx * dx + dy * dy);
}

bool ISpyLamp::OnClick(const IPoint& p)
{
    if (method == "onClick" && parent && parent->HitTest(p))
        glow.flip();
    // False even after a flip, so the lamp never claims the click.
    return false;
}

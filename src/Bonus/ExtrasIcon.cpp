/*
 * Keeps one hover flag that drives both the clicks and the look of an icon. MouseMove must run
 * before MouseDown and MouseUp, which take no point and go by the last hover result. StepHover
 * turns the flag into a timed amount, from which Draw gets its scale and glow.
 */
#include "Bonus/ExtrasIcon.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <algorithm>

namespace {

Render::Texture* iconTexture(const rapidxml::xml_node<char>* element, const char* attribute)
{
    const std::string id = Xml::getStringAttribute(element, attribute, "");
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

bool opaqueIn(Render::Texture* texture, const IPoint& q)
{
    return texture && !texture->isTransparentAt(q.x, q.y);
}

} // namespace

ExtrasIcon::ExtrasIcon(const rapidxml::xml_node<char>* element)
    : name(Xml::getStringAttribute(element, "name", "")), picture(iconTexture(element, "tex")),
      frame(iconTexture(element, "texRamka")),
      position(Xml::getIntAttribute(element, "x", 0), Xml::getIntAttribute(element, "y", 0))
{
}

bool ExtrasIcon::HoverTest(const IPoint& point) const
{
    // The test uses the picture's unscaled pixels, so the growth does not change the hit area. For
    // an icon at (100, 50), the point (130, 90) tests pixel (30, 40) of both textures.
    const IPoint q(point.x - position.x, point.y - position.y);
    return opaqueIn(frame, q) || opaqueIn(picture, q);
}

void ExtrasIcon::MouseMove(const IPoint& point)
{
    // The former state is kept so that the sound plays on entering, not on each move inside.
    const bool was = hovered;
    hovered = HoverTest(point);
    if (hovered && !was)
        GUI::playSample("ButtonOnMouse");
}

bool ExtrasIcon::MouseDown()
{
    if (!hovered)
        return false;
    GUI::playSample("ButtonClick");
    pressed = true;
    return true;
}

void ExtrasIcon::MouseUp()
{
    // A click needs the press and the release over the icon. Dragging off and letting go posts
    // nothing, and the press is forgotten either way.
    if (hovered && pressed)
        Core::MessageManagerImpl::putMessage(Message(name, "press"));
    pressed = false;
}

void ExtrasIcon::StepHover(float dt)
{
    // At 0.05 s a step, three updates take it from 0 to the full 0.15. Leaving early runs back
    // from the amount reached, without a jump.
    hover = std::clamp(hover + (hovered ? dt : -dt), 0.0f, kMaxHover);
}

float ExtrasIcon::easedHover() const
{
    return ease(hover / kMaxHover, 0.4f, 0.4f);
}

float ExtrasIcon::Scale() const
{
    // The clamp holds the range whatever the easing returns; an eased value of 0.5 gives 1.025.
    return std::clamp(1.0f + 0.05f * easedHover(), 1.0f, 1.05f);
}

float ExtrasIcon::GlowAlpha() const
{
    return std::clamp(0.5f * easedHover(), 0.0f, 0.5f);
}

void ExtrasIcon::Draw()
{
    if (!picture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect size = picture->getBitmapRect();
    const math::Vector3 half(size.width / 2.0f, size.height / 2.0f, 0.0f);
    device.SetMatrixMode(1);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    device.PushMatrix();
    // Moving the middle to the origin around the scale makes the icon grow evenly: at 1.05 a
    // picture 100 wide reaches 2.5 further on each side.
    device.Translate(half);
    const float scale = Scale();
    device.Scale(scale, scale, 1.0f);
    device.Translate(math::Vector3(-half.x, -half.y, 0.0f));
    picture->DrawAtPoint(IPoint(0, 0));
    if (frame) {
        frame->DrawAtPoint(IPoint(0, 0));
        // The frame's second pass, at the glow alpha, makes the glow. The blend mode goes back to
        // 0 so that later drawing is not affected.
        device.SetBlendMode(2);
        Render::BeginAlpha(GlowAlpha());
        frame->DrawAtPoint(IPoint(0, 0));
        device.SetBlendMode(0);
        Render::EndAlpha();
    }
    device.PopMatrix();
    device.PopMatrix();
}

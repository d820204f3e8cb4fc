/*
 * Connects mouse input to a SmoothTexture that fades between the button's pictures. The
 * constructor reads the child elements first and creates the smooth texture last, because that
 * needs the normal picture, the label and its position. MouseMove picks the look for the current
 * state, while MouseDown and MouseUp change it at once and send the messages. Hits are tested
 * against the picture being shown, so the look also decides where the button reacts. Update must
 * run for fades to advance and for the pause between clicks to end.
 */
#include "GUI/Buttons/SmoothButton.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "GUI/WidgetSound.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

SmoothButton::SmoothButton(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    updateFlag = true;
    if (element)
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            readElement(child);
    // The turn is applied after all children are read, so "orient" may stand before or after the
    // element that sets the size.
    setRect(rect.applyOrientation(orientation));
    // Without a pressed label of its own the button keeps its normal text while held down.
    if (!isEmptyLabel(text) && isEmptyLabel(textPressed))
        textPressed = text;
    // The smooth texture stores a pointer to this button's label, not a copy, so the label must
    // outlive it.
    if (isEmptyLabel(text))
        smooth = std::make_unique<SmoothTexture>(pictures.normal);
    else
        smooth = std::make_unique<SmoothTexture>(pictures.normal, &text, textPosition);
}

void SmoothButton::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "text")
        text = readLabel(child, true);
    else if (tag == "textPressed")
        textPressed = readLabel(child, false);
    else if (tag == "textPosition")
    {
        if (const TiXmlElement* point = child->FirstChildElement())
            textPosition = IPoint(point);
    }
    else if (tag == "state")
    {
        if (::Render::Texture* sizing = pictures.read(child))
        {
            const IRect size = sizing->getBitmapRect();
            setRect(IRect(position.x, position.y, size.width, size.height));
            // The label is centred again here and for "rectangle", so a "textPosition" has an
            // effect only after these elements in the layer file.
            textPosition = IPoint(width / 2, height / 2);
        }
    }
    else if (tag == "rectangle")
    {
        const IRect r(Xml::getIntAttribute(child, "x"), Xml::getIntAttribute(child, "y"),
                      Xml::getIntAttribute(child, "width"), Xml::getIntAttribute(child, "height"));
        // The rectangle is given relative to the widget's position, and it replaces a size taken
        // earlier from a picture.
        setRect(IRect(r.x + position.x, r.y + position.y, r.width, r.height));
        textPosition = IPoint(width / 2, height / 2);
    }
    else if (tag == "orient")
        orientation = readOrientation(child, orientation);
    else if (tag == "noUseSound")
        useSound = false;
}

// The form is chosen by the normal label, not by the one passed in, so a pressed label without a
// normal one is not shown.
void SmoothButton::show(::Render::Texture* picture, TText& label)
{
    if (isEmptyLabel(text))
        smooth->SetTexture(picture);
    else
        smooth->SetTexture(picture, &label, textPosition);
}

// Tests the pixel under the point in the current picture. While a fade runs that is still the old
// picture, since the queued one becomes current only at the end.
bool SmoothButton::HitTest(const IPoint& point)
{
    ::Render::Texture* shown = smooth ? smooth->getTexture() : nullptr;
    if (!shown)
        return false; // a button without pictures cannot be hit
    return !shown->isTransparentAt(point.x - rect.x, point.y - rect.y);
}

bool SmoothButton::MouseDown(const IPoint& point)
{
    if (Core::InputState::isRightButtonDown())
        return false;
    // Asked before the base call handles the press, so that "down" and the sound come once for
    // each press.
    if (enabled && !pressed && HitTest(point))
    {
        Core::MessageManagerImpl::putMessage(Message(name, "down"));
        if (useSound)
            playSample("ButtonClick");
        if (pictures.pressed)
            show(pictures.pressed, textPressed);
    }
    const bool taken = Widget::MouseDown(point);
    // The base may take a press on a disabled button too; the cursor then goes back to normal, as
    // nothing was clicked.
    if (!enabled && taken && getCursor())
        getCursor()->SetNormal();
    return taken;
}

void SmoothButton::MouseUp(const IPoint& point)
{
    if (mouseOver && pressed && enabled)
    {
        // A "press" sets the timer to -1 and Update counts it up to 0. A release 0.4 s later finds
        // -0.6 and sends nothing, but still restores the normal look.
        if (clickTimer >= 0.0f)
        {
            clickTimer = -1.0f;
            Core::MessageManagerImpl::putMessage(Message(name, "press"));
        }
        if (pictures.normal)
            show(pictures.normal, text);
    }
    Widget::MouseUp(point);
}

void SmoothButton::MouseMove(const IPoint& point)
{
    if (pressed && !freeze)
        dragTo(point);
    // Kept from before the hit test, so that the hover sound plays on entering and not on each
    // move.
    const bool wasOver = mouseOver;
    if (enabled && HitTest(point))
    {
        if ((!isStatic && mouseActive) || (!mouseActive && pressed))
            cursorActive();
        if (!wasOver && !pressed && useSound)
            playSample("ButtonOnMouse");
        mouseOver = true;
    }
    else
        mouseOver = false;

    // The look is chosen in order: disabled, held under the mouse, hovered, normal. A state
    // without a picture leaves the present look in place.
    if (!enabled)
    {
        if (pictures.deactive)
            show(pictures.deactive, text);
        return;
    }
    if (mouseOver && pressed)
    {
        if (pictures.pressed)
            show(pictures.pressed, textPressed);
        return;
    }
    ::Render::Texture* look = mouseOver ? pictures.active : pictures.normal;
    if (look)
        show(look, text);
}

void SmoothButton::Update(float dt)
{
    smooth->Update(dt);
    if (clickTimer < 0.0f)
        clickTimer += dt;
}

void SmoothButton::Draw()
{
    smooth->SetAlpha(color.alpha / 255.0f);
    smooth->Draw(position);
}

void SmoothButton::AcceptMessage(const Message& message)
{
    if (message.is("Active"))
    {
        // Switching off here leaves the look to the next MouseMove, while "Disable" changes it
        // directly.
        enabled = message.getIntegerParam() > 0;
        // The look follows the mouse at once.
        if (enabled)
            MouseMove(Core::InputState::getMousePos() - getParentOffset());
    }
    else if (message.is("Disable"))
    {
        enabled = false;
        smooth->SetTexture(pictures.deactive ? pictures.deactive : pictures.pressed);
    }
    else if (message.is("Enable"))
    {
        enabled = true;
        smooth->SetTexture(pictures.normal);
    }
}

} // namespace GUI

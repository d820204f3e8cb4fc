/*
 * Turns mouse events and messages into the states of a push button, and the states into pictures,
 * labels, sounds and outgoing messages. The constructor reads the child elements in file order,
 * then fixes the rectangle and builds the smooth texture that does the drawing. Mouse handlers go
 * through goDown and goUp, which act only if changeState accepts the step, so a repeated event
 * does not send its message twice. AcceptMessage sets states without those "down" and "up"
 * messages.
 */
#include "GUI/Buttons/Button.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "GUI/WidgetSound.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

namespace {

// Any other text counts as "input".
int signalOf(const std::string& value)
{
    if (value == "output")
        return Button::SignalOutput;
    if (value == "both")
        return Button::SignalBoth;
    return Button::SignalInput;
}

IRect rectangleOf(const TiXmlElement* element)
{
    return IRect(Xml::getIntAttribute(element, "x"), Xml::getIntAttribute(element, "y"),
                 Xml::getIntAttribute(element, "width"), Xml::getIntAttribute(element, "height"));
}

} // namespace

Button::Button(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    updateFlag = true;
    if (element)
    {
        signal = signalOf(Xml::getStringAttribute(element, "signal"));
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            readElement(child);
    }
    // Turned only after the loop, so "orient" may stand anywhere among the children. With a client
    // rectangle only the hit area is turned, and setRect is not called.
    const IRect turned = rect.applyOrientation(orientation);
    if (hasClientRect)
        rect = turned;
    else
        setRect(turned);
    // Without a pressed label of its own, the button keeps its normal one while down.
    if (!isEmptyLabel(text) && isEmptyLabel(textPressed))
        textPressed = text;
    // Built last, when pictures, labels and text position are settled, and also without an
    // element, since Update and Draw use it unchecked.
    if (isEmptyLabel(text))
        smooth = std::make_unique<SmoothTexture>(pictures.normal);
    else
        smooth = std::make_unique<SmoothTexture>(pictures.normal, &text, textPosition);
}

void Button::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "sample")
    {
        if (Xml::hasAttribute(child, "over"))
            overSample = Xml::getStringAttribute(child, "over");
        if (Xml::hasAttribute(child, "press"))
            pressSample = Xml::getStringAttribute(child, "press");
    }
    else if (tag == "text")
        text = readLabel(child, true);
    else if (tag == "textPressed")
        textPressed = readLabel(child, false);
    else if (tag == "textPosition")
        textPosition = IPoint(child);
    else if (tag == "state")
    {
        if (::Render::Texture* sizing = pictures.read(child))
        {
            // The picture's size becomes the button's, and the label moves to the middle: (100,
            // 30) for 200 by 60. A "textPosition" element therefore has to follow the element that
            // sets the size, or it is overwritten.
            const IRect size = sizing->getBitmapRect();
            setRect(IRect(position.x, position.y, size.width, size.height));
            textPosition = IPoint(width / 2, height / 2);
        }
    }
    else if (tag == "rectangle")
    {
        setRect(rectangleOf(child));
        textPosition = IPoint(width / 2, height / 2);
    }
    else if (tag == "clientRect")
    {
        // The hit rectangle alone: where the button is drawn stays as it is.
        const IRect r = rectangleOf(child);
        // The element's x and y count from the button's position as it stands at this point: 5, 5
        // in a button at 100, 50 gives 105, 55.
        rect = IRect(r.x + position.x, r.y + position.y, r.width, r.height);
        hasClientRect = true;
    }
    else if (tag == "orient")
        orientation = readOrientation(child, orientation);
}

// Returns true only if the state really changed, which the callers use to decide on messages and
// sounds. Nothing leaves the disabled state 3 this way.
bool Button::changeState(int to)
{
    if (to == state || state == 3)
        return false;
    // From normal the button is pressed only through the active state when it has an active look.
    if (state == 0 && to == 2 && pictures.active)
        return false;
    // A state with neither a picture nor a label to show is refused.
    if (!pictures.ofState(to) && isEmptyLabel(text))
        return false;
    state = to;
    return true;
}

void Button::showState()
{
    ::Render::Texture* picture = pictures.ofState(state);
    // The previous look stays when the state has no picture, even if the labels differ.
    if (!picture)
        return;
    if (isEmptyLabel(text))
        smooth->SetTexture(picture);
    else
        smooth->SetTexture(picture, state == 2 ? &textPressed : &text, textPosition);
}

void Button::goDown()
{
    if (!changeState(2))
        return;
    Activate();
    Core::MessageManagerImpl::putMessage(Message(name, "down"));
    playSample(pressSample);
    showState();
}

void Button::goUp()
{
    // Refused if the button is already normal or is disabled, so no "up" is sent then.
    if (!changeState(0))
        return;
    Core::MessageManagerImpl::putMessage(Message(name, "up"));
    showState();
}

void Button::click()
{
    Message message(name, customMessage);
    if (!layerName.empty())
        message.setTargetLayer(layerName);
    Core::MessageManagerImpl::putMessage(message);
}

bool Button::HitTest(const IPoint& point)
{
    if (hasClientRect)
        return Widget::HitTest(point);
    // Transparent pixels of the normal picture do not count as a hit. That picture is used in
    // every state, so the sensitive shape stays the same while pressed.
    if (pictures.normal && pictures.normal->isTransparentAt(point.x - rect.x, point.y - rect.y))
        return false;
    return Widget::HitTest(point);
}

bool Button::MouseDown(const IPoint& point)
{
    if (Core::InputState::isRightButtonDown())
        return false;
    const bool wasPressed = pressed;
    const bool taken = Widget::MouseDown(point);
    // The signal is not consulted here: a button already pressed by hovering is in state 2, and
    // changeState refuses the second press.
    if (taken && !wasPressed)
        goDown();
    if (taken && state != 2 && getCursor())
        getCursor()->SetNormal();
    return taken;
}

void Button::MouseUp(const IPoint& point)
{
    // Both are noted before the base class handles the release, which may change them.
    const bool wasPressed = pressed;
    const bool wasDown = state == 2;
    Widget::MouseUp(point);
    if (state == 2)
        goUp();
    if (!wasDown)
        return;
    // With "both", a release outside gives no click. With "input", leaving does not lift the
    // button, so a release elsewhere still clicks.
    if (signal != SignalBoth || (wasPressed && HitTest(point)))
        click();
}

void Button::MouseMove(const IPoint& point)
{
    const bool wasOver = mouseOver;
    Widget::MouseMove(point);
    if (mouseOver && !wasOver)
    {
        playSample(overSample);
        // With "both", dragging out lifts the button and dragging back in with the mouse button
        // held presses it again.
        if (signal == SignalOutput || (signal == SignalBoth && pressed))
            goDown();
    }
    else if (!mouseOver && wasOver && signal != SignalInput)
        goUp();
    if (state != 0 && mouseOver && getCursor())
        getCursor()->SetNormal();
}

void Button::Update(float dt) { smooth->Update(dt); }

void Button::Draw()
{
    // Alpha 0 to 255 becomes 0 to 1. Drawing uses position, not rect, so a client rectangle does
    // not shift the picture.
    smooth->SetAlpha(color.alpha / 255.0f);
    smooth->Draw(position);
}

void Button::AcceptMessage(const Message& message)
{
    if (message.is("Active"))
        changeState(message.getIntegerParam() > 0 ? 1 : 0);
    else if (message.is("Disable"))
        changeState(3);
    else if (message.is("Enable"))
    {
        // Assigned directly, because changeState would refuse to leave state 3.
        if (pictures.normal)
            state = 0;
    }
    else if (message.is("SetCustomMessage"))
    {
        customMessage = message.getData();
        return;
    }
    else
        return;
    showState();
}

} // namespace GUI

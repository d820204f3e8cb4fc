/*
 * Turns mouse presses and drags along one axis into a track position and reports it as a
 * percentage. The position is kept in pixels from the lower limit, and hit areas, drawing and
 * messages are all derived from it. A press on the manipulator starts a drag that lasts until the
 * button is released, while a press on the track only moves the manipulator there. The pictures
 * and limits come from the layer element, and the order of its children affects the lengths.
 */
#include "GUI/Controls/Slider.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/Parse.h"
#include "GUI/WidgetSound.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

namespace {

::Render::Texture* pictureOf(const TiXmlElement* element, const char* attribute)
{
    if (!Xml::hasAttribute(element, attribute))
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(element, attribute), true);
}

} // namespace

Slider::Slider(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    if (!element)
        return;
    vertical = Xml::getBoolAttribute(element, "vertical");
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        readElement(child);
}

void Slider::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "manipulatorOffset")
    {
        if (const TiXmlElement* point = child->FirstChildElement())
            manipulatorOffset = IPoint(point);
    }
    else if (tag == "state")
        readStates(child);
    else if (tag == "limitOffsets")
    {
        limitMin = StringToInt(Xml::getStringAttribute(child, "min"));
        limitMax = StringToInt(Xml::getStringAttribute(child, "max"));
        // Replaces a length taken from the picture but leaves fullLength alone: a state of 100
        // pixels read first, then limits 10 and 90, gives length 80 and fullLength 100.
        length = limitMax - limitMin;
    }
    else if (tag == "samples")
    {
        mouseDownSample = Xml::getStringAttribute(child, "mouseDown");
        mouseUpSample = Xml::getStringAttribute(child, "mouseUp");
    }
}

void Slider::readStates(const TiXmlElement* state)
{
    if ((inactiveTexture = pictureOf(state, "inactive")))
    {
        // Without limits the whole picture is the track, measured along the slider's axis.
        if (limitMin == 0 && limitMax == 0)
            length = vertical ? inactiveTexture->height : inactiveTexture->width;
        // Stays 0 when there is no inactive picture, and Draw then leaves out the active one.
        fullLength = length;
    }
    activeTexture = pictureOf(state, "active");
    if ((manipulatorTexture = pictureOf(state, "manipulator")))
    {
        // The hit areas use the size of the normal picture, whichever picture is being shown.
        manipulatorRect = manipulatorTexture->getBitmapRect();
        smooth = std::make_unique<SmoothTexture>(manipulatorTexture);
    }
    manipulatorActiveTexture = pictureOf(state, "manipulator_active");
    manipulatorPressedTexture = pictureOf(state, "manipulator_pressed");
    manipulatorShadowTexture = pictureOf(state, "manipulator_shadow");
}

float Slider::percentage() const
{
    // A slider without a track has no position to report; 0 keeps the messages defined.
    if (length == 0)
        return 0.0f;
    // The cast to int in the messages cuts this, while GetPos rounds it: value 2 of length 3 is
    // sent as 66 but answered as 67.
    return static_cast<float>(value) / static_cast<float>(length) * 100.0f;
}

IRect Slider::manipulatorArea() const
{
    const IPoint at = position + manipulatorOffset + along(value + limitMin);
    return IRect(at.x, at.y, manipulatorRect.width, manipulatorRect.height);
}

IRect Slider::trackArea() const
{
    const IPoint origin = position + manipulatorOffset + along(limitMin);
    if (vertical)
        return IRect(origin.x, origin.y, manipulatorRect.height, length);
    return IRect(origin.x, origin.y, length, manipulatorRect.height);
}

void Slider::look(::Render::Texture* picture)
{
    // MouseMove comes here on each move without a drag, so a picture already in place is not set
    // again.
    if (smooth && picture && picture != smooth->getTexture())
        smooth->SetTexture(picture);
}

void Slider::report() const
{
    Core::MessageManagerImpl::putMessage(Message(name, static_cast<int>(percentage())));
}

bool Slider::MouseDown(const IPoint& point)
{
    if (!visible || pressed)
    {
        trackPressed = false;
        pressed = false;
        return false;
    }
    // Tested before the track, which it overlaps: grabbing the manipulator must start a drag
    // without making the value jump.
    if (manipulatorArea().Contains(point))
    {
        pressed = true;
        pressPoint = point;
        // The drag is measured from this value and press point, not from the previous move.
        valueAtPress = value;
        if (getCursor())
            getCursor()->SetPressed();
        if (smooth && manipulatorPressedTexture)
            smooth->SetTexture(manipulatorPressedTexture);
        playSample(mouseDownSample);
        return true;
    }
    if (trackArea().Contains(point))
    {
        // The distance from the start of the track: with position 100, offset 5 and limitMin 10, a
        // press at 145 gives 30, and the manipulator's near edge lands on the pointer.
        value = axisOf(point) - axisOf(position) - axisOf(manipulatorOffset) - limitMin;
        report();
        if (getCursor())
            getCursor()->SetPressed();
        // Kept apart from pressed, so later moves do not drag; it only makes MouseUp play the
        // release sample.
        trackPressed = true;
        playSample(mouseDownSample);
        return true;
    }
    trackPressed = false;
    pressed = false;
    return false;
}

void Slider::MouseMove(const IPoint& point)
{
    if (pressed)
    {
        if (getCursor())
            getCursor()->SetPressed();
        // Going past an end does not shift the grip: with length 100 and a press at value 90,
        // moving 30 further gives 100, and coming back to 5 past the press point gives 95.
        value = math::clamp(0, length, valueAtPress + axisOf(point) - axisOf(pressPoint));
        report();
        return;
    }
    const bool over = manipulatorArea().Contains(point);
    if (over)
        cursorActive();
    look(over && manipulatorActiveTexture ? manipulatorActiveTexture : manipulatorTexture);
}

void Slider::MouseUp(const IPoint& point)
{
    if (pressed || trackPressed)
        playSample(mouseUpSample);
    trackPressed = false;
    // A press on the track ends here, without an "up" message.
    if (!pressed)
        return;
    pressed = false;
    Core::MessageManagerImpl::putMessage(Message(name, "up", static_cast<int>(percentage())));
    const bool over = manipulatorArea().Contains(point);
    look(over && manipulatorActiveTexture ? manipulatorActiveTexture : manipulatorTexture);
}

void Slider::Update(float dt)
{
    if (smooth)
        smooth->Update(dt);
}

void Slider::Draw()
{
    if (inactiveTexture)
        inactiveTexture->DrawAtPoint(position);
    if (activeTexture && fullLength > 0)
    {
        // The active picture is shown up to the manipulator's near edge: value 30 with limitMin 10
        // and fullLength 160 gives a quarter.
        const float part = static_cast<float>(value + limitMin) / static_cast<float>(fullLength);
        activeTexture->DrawPart(position, vertical ? 1.0f : part, vertical ? part : 1.0f);
    }
    const IPoint at = position + manipulatorOffset + along(value + limitMin);
    if (manipulatorShadowTexture)
        manipulatorShadowTexture->DrawAtPoint(at);
    if (smooth)
        smooth->Draw(at);
}

void Slider::AcceptMessage(const Message& message)
{
    // Sends no message back: 50 percent of a length of 120 sets value 60, cut to a whole pixel.
    if (message.is("SetPos"))
        value = static_cast<int>(static_cast<float>(StringToInt(message.getData())) / 100.0f * static_cast<float>(length));
}

Message Slider::QueryState(const Message& message)
{
    if (message.is("GetPos"))
        return Message(name, IntToString(static_cast<int>(percentage() + 0.5f)));
    return Message();
}

} // namespace GUI

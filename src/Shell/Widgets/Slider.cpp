/*
 * Keeps the knob as pos, a pixel offset from the widget's left edge held between min and max, and
 * turns it into a share of the range for messages. The constructor fills the limits, textures and
 * glow settings from the element's children. MouseMove stores the pointer, and Update tests it
 * against the pictures' opaque pixels to set hovered, which MouseDown needs before it starts a
 * drag. While dragging, moves change pos and post the percentage until MouseUp. Draw and Update
 * both place the knob through knobPoint, so the picture and its hit area agree.
 */
#include "Shell/Widgets/Slider.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"

#include <algorithm>

using namespace ShellWidgets;

Slider::Slider(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    freeze = true;
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        readElement(child);
    // Without a "max" the travel is the range (the filled picture's width): the knob could not
    // move at all if max stayed at 0.
    if (!maxGiven)
        max = min + range;
    // Hover tests read both pictures: without them the slider is never under the pointer.
    if (!inactiveTexture)
        contentError(what(), "the texture \"inactive\" is missing");
    if (!manipulatorTexture)
        contentError(what(), "the texture \"manipulator\" is missing");
}

void Slider::readElement(const TiXmlElement* child)
{
    const std::string tag = child->ValueStr();
    if (tag == "manipulatorOffset")
    {
        const TiXmlElement* point = child->FirstChildElement();
        const IPoint offset = point ? IPoint(point) : IPoint();
        if (point && coordinateInRange(what() + " offset x", offset.x) && coordinateInRange(what() + " offset y", offset.y))
            manipulatorOffset = offset;
        else
            contentError(what(), "\"manipulatorOffset\" has no point");
    }
    else if (tag == "state")
        readTextures(child);
    else if (tag == "limitOffsets")
    {
        if (Xml::hasAttribute(child, "min"))
        {
            readCoordinate(child, "min", min, what());
            // The knob starts at the low end, where value() is 0.
            pos = min;
        }
        if (Xml::hasAttribute(child, "max"))
        {
            readCoordinate(child, "max", max, what());
            // min has to be read first, because the range is the difference: min 10 and max 210
            // give 200.
            range = max - min;
            maxGiven = true;
        }
    }
    else if (tag == "active")
    {
        readNumber(child, "alpha", glowMax, 0.0f, 1.0f, what());
        readNumber(child, "speed", glowSpeed, 0.0f, 1000.0f, what());
    }
}

void Slider::readTextures(const TiXmlElement* state)
{
    inactiveTexture = textureAttribute(state, "inactive");
    if ((manipulatorTexture = textureAttribute(state, "manipulator")))
        manipulatorRect = manipulatorTexture->getBitmapRect();
    // The filled picture sets the range only while both limits are 0, so a nonzero max read
    // earlier keeps the range derived from it.
    if ((activeTexture = textureAttribute(state, "active")) && min == 0 && max == 0)
        range = activeTexture->width;
}

float Slider::value() const
{
    // Without a range there is nothing to divide by: the slider reports 0.
    if (range == 0)
        return 0.0f;
    return static_cast<float>(pos - min) / static_cast<float>(range);
}

void Slider::report() const
{
    // The percentage is cut, not rounded: 2 pixels of a range of 3 post 66, while QueryState
    // answers 67.
    Core::MessageManagerImpl::putMessage(Message(name, static_cast<int>(value() * 100.0f)));
}

IPoint Slider::knobPoint() const { return position + manipulatorOffset + IPoint(pos, 0); }

bool Slider::MouseDown(const IPoint& point)
{
    if (!dragging && hovered)
    {
        // The press becomes an offset from the widget and is then limited: with position.x 300 and
        // limits 0 and 200, a press at 350 gives 50 and one at 290 gives 0. It is posted even when
        // pos stays the same.
        pos = math::clamp(min, max, point.x - position.x);
        report();
        cursorPressed();
        dragging = true;
        GUI::playSample("ButtonClick");
    }
    return dragging;
}

void Slider::MouseMove(const IPoint& point)
{
    if (dragging)
    {
        const int next = math::clamp(min, max, point.x - position.x);
        // Moves that leave the limited offset unchanged, such as those beyond an end, post
        // nothing.
        if (next != pos)
        {
            pos = next;
            report();
        }
    }
    if (hovered)
    {
        if (dragging)
            cursorPressed();
        else
            ShellWidgets::cursorActive();
    }
    // Update repeats the hover test from this point every frame, so hovered also follows a knob
    // that SetPos moves under a resting pointer.
    mouse = point;
}

void Slider::MouseUp(const IPoint& point)
{
    if (hovered)
        ShellWidgets::cursorActive();
    dragging = false;
}

void Slider::Update(float dt)
{
    const IPoint onTrack = mouse - position;
    const IPoint onKnob = mouse - knobPoint();
    // Each picture is asked in its own coordinates, hence one point relative to the track and one
    // relative to the knob.
    const bool over = opaqueAt(inactiveTexture, onTrack.x, onTrack.y) || opaqueAt(manipulatorTexture, onKnob.x, onKnob.y);
    if (over && !hovered && !dragging)
        GUI::playSample("ButtonOnMouse");
    hovered = over;
    // A drag keeps the glow up even when the pointer has left the pictures. With the defaults 0.3
    // and 1.0 it reaches its ceiling after 0.3 seconds, whatever the frame rate.
    if (hovered || dragging)
        glow = std::min(glowMax, glow + dt * glowSpeed);
    else if (glow > 0.0f)
        glow = std::max(0.0f, glow - dt * glowSpeed);
}

void Slider::drawTwice(::Render::Texture* texture, const IPoint& at, float scaleX)
{
    if (!texture || !::Render::device)
        return;
    // The scale applies inside the translation, so the picture stretches from its left edge and
    // the filled part grows to the right only.
    auto drawOnce = [&]() {
        ::Render::device->PushMatrix();
        ::Render::device->Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
        ::Render::device->Scale(scaleX, 1.0f, 1.0f);
        texture->Draw(0, 0);
        ::Render::device->PopMatrix();
    };
    // The widget colour is already on the colour stack (the base's Render puts it there).
    ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
    drawOnce();
    ::Render::device->SetBlendMode(::Render::BLEND_ADD);
    ::Render::BeginAlpha(glow);
    drawOnce();
    ::Render::EndAlpha();
    ::Render::device->SetBlendMode(::Render::BLEND_ALPHA);
}

void Slider::Draw()
{
    drawTwice(inactiveTexture, position, 1.0f);
    // The filled part ends under the knob: its width is the knob's offset over the track's width.
    if (inactiveTexture && inactiveTexture->width > 0)
        drawTwice(activeTexture, position, static_cast<float>(pos) / static_cast<float>(inactiveTexture->width));
    drawTwice(manipulatorTexture, knobPoint(), 1.0f);
}

void Slider::AcceptMessage(const Message& message)
{
    if (message.is("SetPos"))
    {
        // Percentages outside 0 to 100 are limited, so pos stays within the travel. With min 10
        // and range 200, "50" gives 110.
        const float share = math::clamp(0.0f, 1.0f, static_cast<float>(StringToInt(message.getData())) / 100.0f);
        pos = static_cast<int>(static_cast<float>(range) * share) + min;
    }
}

Message Slider::QueryState(const Message& message)
{
    if (message.is("GetPos"))
        return Message(name, IntToString(static_cast<int>(value() * 100.0f + 0.5f)));
    return Message();
}

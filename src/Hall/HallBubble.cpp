/*
 * Swings a balloon about its rest point on a string and draws both. One number, phase, drives all
 * the motion: Update advances it, BubblePosition turns it into the string's loose end, and Draw
 * derives the tilt from it as well.
 */
#include "Hall/HallBubble.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Log.h"
#include "Estate/DecorationXml.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

const char* const kBalloonSettings = "AddParameters";

IPoint balloonPoint(const rapidxml::xml_node<char>& element)
{
    return IPoint(Xml::getIntAttribute(&element, "x"), Xml::getIntAttribute(&element, "y"));
}

} // namespace

// The random starting phase keeps balloons created together from moving in step; a random value of
// 16384 gives a phase of 5.
HallBubble::HallBubble(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)),
      phase(static_cast<float>(math::rand()) / 32768.0f * 10.0f)
{
    const rapidxml::xml_node<char>* settings = node.first_node(kBalloonSettings);
    const rapidxml::xml_node<char>* center = settings ? settings->first_node("PosCenter") : nullptr;
    const rapidxml::xml_node<char>* rest = settings ? settings->first_node("PosBubble") : nullptr;
    if (!center || !rest) {
        inert = true;
        logError("Hall: the balloon \"" + name + "\" has no \"AddParameters\" with \"PosCenter\" and \"PosBubble\"; "
                 "it is not shown");
        return;
    }
    PosCenter = balloonPoint(*center);
    PosBubble = balloonPoint(*rest);
}

void HallBubble::Update(float dt)
{
    // The base class's Update is not called, so phase alone moves the balloon.
    if (!inert)
        phase += 0.4f * dt;
}

FPoint HallBubble::BubblePosition() const
{
    // Each offset is 2 times a product of two sines, so the balloon stays within 2 units of its
    // rest point on either axis.
    const float s = phase;
    return FPoint(x + static_cast<float>(PosBubble.x) + 2.0f * std::sin(2.34f * s + 3.2f) * std::sin(2.2f * s + 0.3f),
                  y + static_cast<float>(PosBubble.y) + 2.0f * std::sin(1.74f * s + 3.2f) * std::sin(3.1f * s + 5.3f));
}

void HallBubble::Draw()
{
    if (inert)
        return;
    const float s = phase;
    const float sway = std::sin(1.34f * s + 1.2f);
    const float turn = 3.2f * s + 2.3f;
    const FPoint hanging = BubblePosition();
    Render::BeginAlpha(alpha);
    // The string is an untextured line, so texturing goes off for it and must be back on before
    // the picture.
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, 90));
    Render::DrawLine(FPoint(x, y), hanging);
    Render::EndColor();
    Render::device->EnableTexturing(true);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(hanging.x, hanging.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), std::sin(turn) * sway * 5.0f);
    // Drawing at minus PosCenter puts that point of the picture on the string's end and makes it
    // the pivot. With PosCenter (40, 90) the picture starts at (-40, -90). The tilt stays within 5
    // degrees either way.
    if (texture)
        drawPicture(texture, IPoint(-PosCenter.x, -PosCenter.y));
    Render::device->PopMatrix();
    Render::EndAlpha();
}

// The phase is not saved; a reloaded balloon starts at a new random one.
void HallBubble::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    TiXmlElement settings(kBalloonSettings);
    WriteOffsetXml(settings, "PosCenter", PosCenter);
    WriteOffsetXml(settings, "PosBubble", PosBubble);
    element->InsertEndChild(settings);
}

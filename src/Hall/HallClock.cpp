/*
 * Draws a wall clock that shows the local time, with a swinging ticker and a ticking sound. Update
 * keeps the sound going, while drawFace reads the time and works out the swing and both hands on
 * each call. Draw calls drawFace directly, or through DrawAppearing, which fades the whole face
 * in. Two story triggers can hold the clock at a fixed time.
 */
#include "Hall/HallClock.h"

#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/SceneSounds.h"
#include "Estate/DecorationXml.h"
#include "Hall/HallDecorationParts.h"
#include "Platform/LocalTime.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"

namespace {

constexpr float kClockPi = 3.1415927f;

void rotateAbout(float ax, float ay, float az, float degrees)
{
    Render::device->Rotate(math::Vector3(ax, ay, az), degrees);
}

} // namespace

HallClock::HallClock(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), texTopID(Xml::getStringAttribute(&node, "texTop")),
      texTickerID(Xml::getStringAttribute(&node, "texTicker")), texArrowID(Xml::getStringAttribute(&node, "texArrow")),
      texTop(DecorationTexture(texTopID)), texTicker(DecorationTexture(texTickerID)),
      texArrow(DecorationTexture(texArrowID)), posTop(DecorationChildPoint(node, "posTop")),
      posTicker(DecorationChildPoint(node, "posTicker")), centerTicker(DecorationChildPoint(node, "centerTicker")),
      posArrow(DecorationChildPoint(node, "posArrow")), centerArrow(DecorationChildPoint(node, "centerArrow")),
      trigger1(Xml::getStringAttribute(&node, "trigger1")), trigger2(Xml::getStringAttribute(&node, "trigger2"))
{
}

HallClock::~HallClock()
{
    // -1 means no sample is held; a sample that is still playing would otherwise outlast the
    // clock.
    if (tickSound != -1 && sceneSounds().IsSamplePlaying(tickSound))
        sceneSounds().StopSample(tickSound);
}

float HallClock::HourHandDegrees(int hours, int minutes)
{
    // Hours above 12 wrap, and the minutes move the hand on between the hours: 15:30 gives 3.5 on
    // the dial, or -105 degrees. Hour 12 gives -360, the same direction as 0.
    const float onDial = static_cast<float>(hours > 12 ? hours - 12 : hours) + static_cast<float>(minutes) / 60.0f;
    return -30.0f * onDial;
}

float HallClock::MinuteHandDegrees(int minutes) { return -6.0f * static_cast<float>(minutes); }

bool HallClock::standsStill() const
{
    // Holds while HistoryWasNotShow is false for trigger1 and still true for trigger2; it is asked
    // again each time the face is drawn.
    return !gameInfo.HistoryWasNotShow(trigger1) && gameInfo.HistoryWasNotShow(trigger2);
}

void HallClock::Draw()
{
    if (appearing)
        DrawAppearing();
    else
        drawFace();
    if (!appearing)
        effects.Draw();
}

void HallClock::DrawAppearing()
{
    // Nothing is drawn until the delay has run out.
    if (appearDelay > 0.0f)
        return;
    Render::BeginAlpha(appearProgress);
    drawFace();
    Render::EndAlpha();
}

void HallClock::drawFace()
{
    pushPlace();
    if (texture)
        drawPicture(texture, IPoint());
    Render::device->PushMatrix();
    const Platform::LocalTime clockTime = Platform::localTime();
    int hours = clockTime.hour, minutes = clockTime.minute;
    // Swings 5 degrees either way, one full cycle per unit of time; a time of 0.25 gives the full
    // 5.
    float swing = 5.0f * std::sin(2.0f * kClockPi * time);
    if (standsStill()) {
        // The ticker hangs straight and the hands show a quarter past twelve: -7.5 and -90
        // degrees.
        swing = 0.0f;
        hours = 0;
        minutes = 15;
    }
    // The pivot also moves vertically with the swing, by up to 19 * sin(5 degrees), about 1.7
    // units. The ticker is painted before texTop, which can therefore cover it.
    Render::device->Translate(math::Vector3(static_cast<float>(posTicker.x + centerTicker.x),
                                            static_cast<float>(posTicker.y + centerTicker.y) +
                                                19.0f * std::sin(swing * kClockPi / 180.0f),
                                            0.0f));
    rotateAbout(0.0f, 0.0f, 1.0f, swing);
    if (texTicker)
        drawPicture(texTicker, IPoint(-centerTicker.x, -centerTicker.y));
    Render::device->PopMatrix();
    if (texTop)
        drawPicture(texTop, posTop);
    // The dial is seen at an angle; the 2-D projection's depth range holds the turned hands whole.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(posArrow.x + centerArrow.x),
                                            static_cast<float>(posArrow.y + centerArrow.y), 0.0f));
    rotateAbout(1.0f, 0.0f, 0.0f, -30.0f);
    rotateAbout(0.0f, 1.0f, 0.0f, -50.0f);
    // Both hands use the same picture. This inner matrix keeps the hour hand's turn and its 1.5 by
    // 0.7 scaling away from the minute hand, while the tilt set above applies to both.
    Render::device->PushMatrix();
    rotateAbout(0.0f, 0.0f, 1.0f, HourHandDegrees(hours, minutes));
    Render::device->Scale(1.5f, 0.7f, 1.0f);
    if (texArrow)
        drawPicture(texArrow, IPoint(-centerArrow.x, -centerArrow.y));
    Render::device->PopMatrix();
    rotateAbout(0.0f, 0.0f, 1.0f, MinuteHandDegrees(minutes));
    if (texArrow)
        drawPicture(texArrow, IPoint(-centerArrow.x, -centerArrow.y));
    Render::device->PopMatrix();
    popPlace();
}

void HallClock::Update(float dt)
{
    GardenStaticTexture::Update(dt);
    SceneSoundSource& sounds = sceneSounds();
    const bool ticking = tickSound != -1 && sounds.IsSamplePlaying(tickSound);
    // The sample is played without looping, so it is started again whenever it has run out.
    if (!appearing && !ticking) {
        tickSound = sounds.PlaySample("clock", false);
    } else if (appearing && ticking) {
        sounds.FadeSample(tickSound, 0.5f, 0.0f);
        // Forgetting the fading sample lets a new one start after the appearance.
        tickSound = -1;
    }
}

// The values go directly on the clock's own element, where the constructor looks for them.
void HallClock::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    WriteOffsetXml(element, "posTop", posTop);
    WriteOffsetXml(element, "posTicker", posTicker);
    WriteOffsetXml(element, "centerTicker", centerTicker);
    WriteOffsetXml(element, "posArrow", posArrow);
    WriteOffsetXml(element, "centerArrow", centerArrow);
    element->SetAttribute("texTop", texTopID);
    element->SetAttribute("texTicker", texTickerID);
    element->SetAttribute("texArrow", texArrowID);
    element->SetAttribute("trigger1", trigger1);
    element->SetAttribute("trigger2", trigger2);
}

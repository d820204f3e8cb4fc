/*
 * Draws a clock face, three hands set from the platform's local time and a cap over the pivot. The
 * constructor settles what the drawing needs: texture or line hands, pivot, scale and tilt.
 * DrawPicture then draws the face, sets up one pivot matrix shared by the hands and calls drawHand
 * for each, which adds that hand's own turn and passes on to the texture or the line version. No
 * angle is carried from frame to frame; each comes afresh from localTime.
 */
#include "SceneObjects/ISpyClock.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The texture an attribute names, looked up by the field; none without a field.
Render::Texture* clockTexture(ISpyField* field, const sceneattr::Node* attributes, const char* name)
{
    return field ? field->getTexture(sceneattr::text(attributes, name)) : nullptr;
}

} // namespace

ISpyClock::ISpyClock(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    std::vector<const char*> required = {"tx", "ty", "addY"};
    // One absent attribute of the three turns all the hands into lines, and only then is "Radius"
    // required. Presence is what counts here: a texture that is named but not found leaves that
    // hand undrawn.
    lineHands = !(sceneattr::has(attributes, "h") && sceneattr::has(attributes, "m") && sceneattr::has(attributes, "s"));
    if (lineHands)
        required.push_back("Radius");
    std::string missing;
    for (const char* name : required)
        if (!sceneattr::has(attributes, name))
            missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
    if (!missing.empty())
        logError("Scene object", "'" + objectId + "' of type Clock: " + missing + " missing, read as 0");

    pivot = FPoint(sceneattr::number(attributes, "tx"), sceneattr::number(attributes, "ty"));
    addY = sceneattr::number(attributes, "addY");
    if (sceneattr::has(attributes, "center"))
        centerTexture = Core::ResourceManagerImpl::instance().getTexture("#center", true);
    tiltY = sceneattr::number(attributes, "angle_y");
    if (lineHands)
        radius = sceneattr::number(attributes, "Radius");
    else
    {
        hourTexture = clockTexture(field, attributes, "h");
        minuteTexture = clockTexture(field, attributes, "m");
        secondTexture = clockTexture(field, attributes, "s");
    }
    if (sceneattr::has(attributes, "clock"))
        faceTexture = clockTexture(field, attributes, "clock");
    handScale = sceneattr::number(attributes, "scale_strelki", 1.0f);
}

int ISpyClock::handAngle(Hand hand, const Platform::LocalTime& time)
{
    switch (hand)
    {
    case HourHand:
    {
        // At 15:30 the hour becomes 3 and the angle (3 + 0.5) * 30 = 105. Noon stays 12 and gives
        // 360, the same direction as midnight's 0.
        const int hour = time.hour > 12 ? time.hour - 12 : time.hour;
        return static_cast<int>(std::floor((static_cast<float>(hour) + static_cast<float>(time.minute) / 60.0f) * 30.0f));
    }
    case MinuteHand:
        return time.minute * 6;
    case SecondHand:
        return time.second * 6;
    }
    return 0;
}

float ISpyClock::lineLength(Hand hand) const
{
    return hand == HourHand ? radius - 3.0f : hand == MinuteHand ? radius - 1.0f : radius;
}

void ISpyClock::GetLocalTime()
{
    localTime = Platform::localTime();
}

void ISpyClock::DrawPicture()
{
    // A "clock" texture that was not found is null too, so the object's own picture stands in for
    // it.
    if (Render::Texture* face = faceTexture ? faceTexture : texture)
        face->DrawAtPoint(IPoint(0, 0));
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // These act on a hand in reverse order: it is turned by drawHand, then tilted, scaled, and
    // last moved to the pivot. Moving first in code keeps the pivot itself unscaled.
    device.Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    device.Scale(handScale, handScale, handScale);
    device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), tiltY);
    for (Hand hand : {HourHand, MinuteHand, SecondHand})
        drawHand(hand);
    device.PopMatrix();
    drawCap();
}

void ISpyClock::drawHand(Hand hand)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    GetLocalTime();
    // handAngle counts clockwise, while a positive turn about z goes the other way, hence the
    // minus.
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -static_cast<float>(handAngle(hand, localTime)));
    if (lineHands)
        drawLineHand(lineLength(hand));
    else
        drawTextureHand(hand == HourHand ? hourTexture : hand == MinuteHand ? minuteTexture : secondTexture);
    device.PopMatrix();
}

void ISpyClock::drawTextureHand(Render::Texture* hand)
{
    if (!hand)
        return;
    // The binding must come first, because MapBoundTextureUVRect works on whichever texture is
    // bound at that moment.
    hand->Bind();
    const IRect size = hand->getTextureRect();
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    Render::device->MapBoundTextureUVRect(uv);
    // Centred across the pivot and starting addY below it: with addY 10, a hand 60 high spans -10
    // to 50.
    Render::DrawRectFUV(static_cast<float>(-(size.width / 2)), -addY, static_cast<float>(size.width),
                        static_cast<float>(size.height), uv);
}

// A one-pixel dark line with a faint shadow either side, reaching 4 units past the pivot.
void ISpyClock::drawLineHand(float length)
{
    Render::RenderDeviceInterface& device = *Render::device;
    // The length includes the tail below the pivot: with a radius of 50 the minute hand is 49 long
    // and ends 45 above the pivot.
    device.Translate(math::Vector3(0.0f, -4.0f, 0.0f));
    // The columns are flat colour. Texturing has to be switched on again at the end, or the
    // pictures drawn next would lose their textures.
    device.EnableTexturing(false);
    const FRect whole(0.0f, 1.0f, 0.0f, 1.0f);
    const struct
    {
        float x;
        float height;
        std::uint8_t alpha;
    } columns[] = {{1.0f, length - 1.0f, 10}, {0.0f, length, 100}, {-1.0f, length, 10}};
    for (const auto& column : columns)
    {
        Render::BeginColor(Color(0, 0, 0, column.alpha));
        Render::DrawRectFUV(column.x, 0.0f, 1.0f, column.height, whole);
        Render::EndColor();
    }
    device.EnableTexturing(true);
}

// Over the pivot, neither scaled nor tilted.
void ISpyClock::drawCap()
{
    if (!centerTexture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    const IRect size = centerTexture->getBitmapRect();
    device.Translate(math::Vector3(pivot.x - static_cast<float>(size.width / 2),
                                   pivot.y - static_cast<float>(size.height / 2), 0.0f));
    centerTexture->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
}

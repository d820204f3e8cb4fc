/*
 * Draws a lamp with a flickering light picture added over its body, and hops it to a new place on
 * request. The switch lit changes at once, while glow follows it in Update and is what Draw uses.
 * A "Shift" message only sets up the hop, unless it asks for "now"; Update then moves x and y. The
 * point posBase of the picture stands on (x, y), so drawing, the mouse handlers and GetRect all
 * have to allow for it.
 */
#include "Hall/HallLamp.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneSounds.h"
#include "Estate/DecorationXml.h"
#include "Hall/HallDecorationParts.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

HallLamp::HallLamp(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), localTimeScale(DecorationTimeScale(node)),
      posBase(DecorationChildPoint(node, "posBase")), texUpID(Xml::getStringAttribute(&node, "texUp")),
      texUp(DecorationTexture(texUpID)), posUp(DecorationChildPoint(node, "posUp")), hopStart(x, y), hopTarget(x, y)
{
}

// With posBase (40, 120) and the lamp at (300, 500) the picture's corner goes to (260, 380). The
// caller must call popPlace.
void HallLamp::pushBody()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x - static_cast<float>(posBase.x), y - static_cast<float>(posBase.y), 0.0f));
}

void HallLamp::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushBody();
        if (texture)
            drawPicture(texture, IPoint());
        // The two sines multiply to a value between -1 and 1, so the flicker stays between 0.86
        // and 1; at full glow the light's alpha lies between 0.43 and 0.5.
        const float flicker = std::sin(17.0f * time) * std::sin(7.0f * time + 1.3232f) * 0.07f + 0.93f;
        Render::BeginAlpha(flicker * glow * 0.5f);
        Render::device->SetBlendMode(Render::BLEND_ADD);
        if (texUp)
            drawPicture(texUp, posUp);
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
        Render::EndAlpha();
        popPlace();
    }
    effects.Draw();
}

void HallLamp::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    // The base offset is passed with the picture here; using pushBody as well would apply it
    // twice.
    DrawDecorationRevealed(texture, IPoint(-posBase.x, -posBase.y), DecorationRevealRatio(appearProgress, localTimeScale));
    popPlace();
}

// Also while the trigger is pending.
void HallLamp::DrawHighlighted(float sceneTime)
{
    pushBody();
    DrawStandardGlow(sceneTime);
    popPlace();
}

void HallLamp::DrawBlinking()
{
    pushBody();
    DrawBlinkingPicture();
    popPlace();
}

void HallLamp::Update(float dt)
{
    GardenStaticTexture::Update(dt);
    // A lit lamp stays dark while appearing and brightens afterwards. Glow moves from its present
    // value, so switching in the middle of a fade causes no jump.
    const float target = lit && !appearing ? 1.0f : 0.0f;
    glow = target > 0.0f ? std::min(glow + kGlowSpeed * dt, 1.0f) : std::max(glow - kGlowSpeed * dt, 0.0f);
    updateHop(dt);
}

// One timer holds three states: kIdle at rest, from -kHopDelay up to 0 waiting, above 0 hopping
// for one second. kIdle has to lie below -kHopDelay, or the wait would pass for rest.
void HallLamp::updateHop(float dt)
{
    if (hopTimer <= kIdle)
        return;
    if (hopTimer <= 0.0f) {
        // The wait before the hop.
        hopTimer += dt;
        return;
    }
    hopTimer += dt;
    if (hopTimer > 1.0f) {
        hopTimer = kIdle;
        // Set exactly, because the last step rarely falls on the end of the hop.
        x = hopTarget.x;
        y = hopTarget.y;
        return;
    }
    const float e = ease(hopTimer, 0.3f, 0.3f);
    x = lerp(hopStart.x, hopTarget.x, e);
    // The sine is 0 at both ends and adds 15 units to y halfway, bending the straight path into an
    // arc.
    y = lerp(hopStart.y, hopTarget.y, e) + 15.0f * std::sin(hopTimer * 3.1415927f);
}

void HallLamp::switchLight(bool on)
{
    lit = on;
    sceneSounds().PlaySample("LightOn", false);
}

bool HallLamp::MouseDown(const IPoint& pos)
{
    // Adding posBase to the pointer makes up for the shifted picture: (270, 400) becomes (310,
    // 520), which is (10, 20) from the lamp's place (300, 500), just as the pointer is from the
    // corner (260, 380).
    GardenObject::MouseDown(IPoint(pos.x + posBase.x, pos.y + posBase.y));
    if (underMouse)
        switchLight(!lit);
    // The click is reported as unhandled even when it has switched the light.
    return false;
}

void HallLamp::MouseMove(const IPoint& pos) { GardenStaticTexture::MouseMove(IPoint(pos.x + posBase.x, pos.y + posBase.y)); }

IRect HallLamp::GetRect()
{
    const IRect size = texture ? texture->getBitmapRect() : IRect();
    return IRect(truncatedCoordinate(x - static_cast<float>(posBase.x)), truncatedCoordinate(y - static_cast<float>(posBase.y)),
                 size.width, size.height);
}

void HallLamp::AcceptMessage(const Message& message)
{
    if (message.is("Shift")) {
        // Starts from the present place, so a "Shift" during a hop carries on from where the lamp
        // is.
        hopStart = FPoint(x, y);
        const IPoint end = MessagePoint(message, "posEnd");
        hopTarget = FPoint(static_cast<float>(end.x), static_cast<float>(end.y));
        if (MessageBool(message, "now")) {
            x = hopTarget.x;
            y = hopTarget.y;
            hopTimer = kIdle;
        } else {
            // Only a move sideways hops; a new height alone is not taken.
            hopTimer = hopStart.x != hopTarget.x ? -kHopDelay : kIdle;
        }
    } else if (message.is("LightOn")) {
        switchLight(true);
    } else if (message.is("LightOff")) {
        switchLight(false);
    }
}

Message HallLamp::QueryState(const Message& message)
{
    if (message.is("IsOn"))
        return Message(lit ? "Yes" : "No");
    return Message();
}

void HallLamp::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    element->SetAttribute("local_time_scale", FloatToString(localTimeScale));
    WriteOffsetXml(element, "posUp", posUp);
    // The name is kept apart from the texture, so it is written back whatever the lookup gave.
    element->SetAttribute("texUp", texUpID);
    WriteOffsetXml(element, "posBase", posBase);
}

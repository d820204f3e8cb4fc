/*
 * Adds a sparkle over the simple button's picture, and a way to build the button from XML. Blick
 * only sets a request, which Update uses up, so the owner must ask again before each update to
 * keep the sparkle going. Update turns requests into a strength and a running time, and Draw reads
 * both. Hover and press state come from the base class, and CheckPress can end a press in place of
 * MouseUp.
 */
#include "Shell/HandButtons/HandButtonWithBlick.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <cmath>

namespace {

std::string nameOf(const TiXmlElement* element)
{
    const char* name = element ? element->Attribute("name") : nullptr;
    return name ? name : "";
}

IPoint positionOf(const TiXmlElement* element)
{
    IPoint point;
    const TiXmlElement* position = element ? element->FirstChildElement("position") : nullptr;
    if (position) {
        // A missing attribute leaves the coordinate at its default.
        position->QueryIntAttribute("x", &point.x);
        position->QueryIntAttribute("y", &point.y);
    }
    return point;
}

Render::Texture* pictureOf(const TiXmlElement* element, const char* state)
{
    const TiXmlElement* textures = element ? element->FirstChildElement("texture") : nullptr;
    const char* id = textures ? textures->Attribute(state) : nullptr;
    // Called once per state, so an element without its texture child is reported three times. The
    // null result is accepted by the base constructor.
    if (!id) {
        logError("HandButton", "\"" + nameOf(element) + "\" has no " + state + " picture (texture/@" + state + ")");
        return nullptr;
    }
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

// The part after the whole number, from 0 up to but not including 1: 2.3 gives about 0.3.
float fraction(float value) { return value - std::floor(value); }

} // namespace

HandButtonWithBlick::HandButtonWithBlick(const std::string& name, GUI::Widget* owner, int x, int y,
                                         Render::Texture* normal, Render::Texture* active,
                                         Render::Texture* pressedPicture, Registry* registry)
    : HandButtonSimple(name, owner, x, y, normal, active, pressedPicture)
{
    // The map gets a plain pointer, valid only while the button lives; a second button of the same
    // name replaces the first entry.
    if (registry)
        (*registry)[this->name] = this;
}

// A null element gives an empty name, the default position and no pictures. The owner is left
// null.
HandButtonWithBlick::HandButtonWithBlick(const TiXmlElement* element, Registry* registry)
    : HandButtonWithBlick(nameOf(element), nullptr, positionOf(element).x, positionOf(element).y,
                          pictureOf(element, "normal"), pictureOf(element, "active"), pictureOf(element, "pressed"),
                          registry)
{
    // Without its normal picture the button has no size: it stays out of the way.
    if (!normalTexture)
        visible = false;
}

bool HandButtonWithBlick::CheckPress(const IPoint&)
{
    if (!visible)
        return false;
    // Clearing the flag here and after a click means that a MouseUp following for the same release
    // finds no press and posts nothing twice. Called after MouseUp, this returns false for the
    // same reason.
    if (!hovered || !pressed) {
        pressed = false;
        return false;
    }
    Core::MessageManagerImpl::putMessage(Message(name, "press"));
    Core::MessageManagerImpl::putMessage(Message(name, "up"));
    show(activeTexture);
    pressed = false;
    return true;
}

void HandButtonWithBlick::Update(float dt)
{
    HandButtonSimple::Update(dt);
    // The strength rises by 5 per second, reaching 1 after 0.2 seconds of steady requests. The
    // time runs on, and its fraction gives the position of the sweep, one sweep per second.
    if (sparkle <= 1.0f && sparkleRequested) {
        sparkleRequested = false;
        sparkleTime += dt;
        sparkle = std::min(1.0f, sparkle + 5.0f * dt);
    } else if (sparkle > 0.0f) {
        sparkle -= 5.0f * dt;
        sparkleTime += dt;
        // The sweep ends where it starts again, not half-way across.
        if (sparkle < 0.0f || fraction(sparkleTime) < 0.1f) {
            sparkle = 0.0f;
            sparkleTime = 0.0f;
        }
    }
}

void HandButtonWithBlick::Draw(const IPoint& origin, float scale)
{
    if (!visible) {
        hitRect = IRect();
        return;
    }
    Render::RenderDeviceInterface* device = Render::device;
    const IRect size = normalTexture ? normalTexture->getBitmapRect() : IRect();
    if (device) {
        // Moving the matrix to the picture's corner lets the sprite and the sparkle both draw at
        // the origin. The push needs its pop below, under the same test of device.
        device->PushMatrix();
        device->Translate(math::Vector3(static_cast<float>(x - size.width / 2),
                                        static_cast<float>(y - size.height / 2), 0.0f));
    }
    sprite->SetAlpha(alpha);
    sprite->Draw(IPoint(0, 0));
    if (sparkle > 0.0f && sprite->getTexture()) {
        Render::BeginAlpha(alpha);
        // The strength is scaled to at most 155: 0.5 hands over 77.
        Render::DrawTextureWave(sprite->getTexture(), size.width / 5, size.height / 5, 10.0f, fraction(sparkleTime),
                                static_cast<int>(sparkle * 155.0f), Color(255, 255, 255), false);
        Render::EndAlpha();
    }
    if (device)
        device->PopMatrix();
    // Works from the centre and the owner's transform, not from the matrix, so the hit area
    // matches that of the simple button.
    computeHitRect(origin, scale);
}

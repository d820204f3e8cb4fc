/*
 * Reads one panel from its layer element and runs its slide. AcceptMessage only chooses the
 * direction; Update then moves slide between 0 (out) and 1 (in), GetOffset turns it into a
 * vertical shift, and Draw applies that shift through the world of the render device's matrix
 * stack. Mouse points take the other path: they are made relative to the panel's fixed position,
 * without the shift, and handed to the buttons.
 */
#include "Levels/IterfaceItem.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Levels/SettingsValues.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/Attributes.h"
#include "math/Vector3.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isTrue(rapidxml::xml_node<char>* element, const char* name)
{
    // Only the exact text "true" counts; "True", "1" and a missing attribute are all false.
    return Xml::getStringAttribute(element, name) == "true";
}

// No id, no picture (an empty id would be looked for as a file).
Render::Texture* pictureOf(const std::string& id)
{
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, false);
}

// a − b, held to the int range: a panel placed far off by its data must not overflow.
int difference(int a, int b)
{
    // The subtraction is done in long long, where two ints cannot overflow: 0 minus the smallest
    // int is 2147483648, which is then held to 2147483647.
    const long long d = static_cast<long long>(a) - b;
    return static_cast<int>(std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

IPoint pointOf(rapidxml::xml_node<char>* element)
{
    return element ? IPoint(settingsInt(element, "x"), settingsInt(element, "y")) : IPoint();
}

} // namespace

IterfaceItem::IterfaceItem(rapidxml::xml_node<char>* layer, GUI::Widget* parent)
    : up(isTrue(layer, "up")), position(settingsInt(layer, "x"), settingsInt(layer, "y")),
      deltaTime(settingsFloat(layer, "deltaTime")), shiftY(settingsFloat(layer, "shiftY")), parent(parent),
      drawOnlyInWideScreen(isTrue(layer, "drawOnlyInWideScreen"))
{
    if (Xml::hasAttribute(layer, "textureId"))
        texture = pictureOf(Xml::getStringAttribute(layer, "textureId"));
    readButtons(layer->first_node("Buttons"));
}

void IterfaceItem::readButtons(rapidxml::xml_node<char>* list)
{
    if (!list)
        return;
    for (rapidxml::xml_node<char>* button = list->first_node("Button"); button; button = button->next_sibling("Button"))
    {
        const IPoint at = pointOf(button->first_node("position"));
        rapidxml::xml_node<char>* pictures = button->first_node("textures");
        // A button without a "textures" element gets three null pictures, but is still added.
        auto picture = [pictures](const char* name) {
            return pictures ? pictureOf(Xml::getStringAttribute(pictures, name)) : nullptr;
        };
        buttons.Add(new HandButtonSimple(Xml::getStringAttribute(button, "name"), parent, at.x, at.y,
                                         picture("normal"), picture("active"), picture("pressed")));
    }
}

void IterfaceItem::Draw()
{
    if (drawOnlyInWideScreen && !IsWideScreen())
        return;
    // The offset is rounded, so the sliding panel moves in whole units.
    const FPoint offset = GetOffset();
    Render::device->SetMatrixMode(1);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x) + std::round(offset.x),
                                            static_cast<float>(position.y) + std::round(offset.y), 0.0f));
    // The picture and the buttons are drawn at (0, 0) because the matrix already holds the panel's
    // place.
    if (texture)
        texture->DrawAtPoint(IPoint(0, 0));
    buttons.Draw(IPoint(0, 0), 1.0f);
    // The mode is set again so that the pop meets the push above, whatever mode the drawing in
    // between left selected.
    Render::device->SetMatrixMode(1);
    Render::device->PopMatrix();
}

void IterfaceItem::Update(float dt)
{
    buttons.Update(dt);
    if (up) // never drawn, so its buttons are placed here
        buttons.PlaceHitRects(IPoint(0, 0), 1.0f);
    // Sliding in goes at deltaTime, sliding out always takes one second from fully in: with
    // deltaTime 2 the panel is in after half a second. A change of direction carries on from the
    // present slide, without a jump.
    if (state == kIn)
        slide = std::min(1.0f, slide + deltaTime * dt);
    else
        slide = std::max(0.0f, slide - dt);
}

FPoint IterfaceItem::GetOffset() const
{
    if (slide <= 0.0f)
        return FPoint(0.0f, shiftY);
    if (slide >= 1.0f)
        return FPoint(0.0f, 0.0f);
    // With shiftY 100 and slide 0.25 the panel is still 75 units from its place.
    return FPoint(0.0f, shiftY * (1.0f - slide));
}

IPoint IterfaceItem::relative(const IPoint& point) const
{
    return IPoint(difference(point.x, position.x), difference(point.y, position.y));
}

void IterfaceItem::MouseMove(const IPoint& point)
{
    // The exact comparison works because Update clamps slide to precisely 1.0f. An "Out" ends
    // hover at once, before the panel has moved.
    if (state == kIn && slide == 1.0f)
        buttons.MouseMove(relative(point), nullptr);
}

bool IterfaceItem::MouseDown(const IPoint& point)
{
    return buttons.MouseDown(relative(point));
}

void IterfaceItem::MouseUp(const IPoint& point)
{
    buttons.MouseUp(relative(point));
}

void IterfaceItem::AcceptMessage(const Message& message)
{
    if (message.is("In"))
        state = kIn;
    else if (message.is("Out"))
        state = kOut;
}

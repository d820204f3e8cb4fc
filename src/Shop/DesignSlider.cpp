/*
 * Moves a thumb over a list of x positions, the stops. thumbX is the resting or dragged place, and
 * shift is a temporary offset while the row scrolls, which SetStop clears when it settles the
 * thumb on a stop. A press on either button starts a drag, MouseMove then follows the pointer, and
 * MouseUp snaps to the nearest stop. Dragging and snapping leave currentStop alone: only SetStop
 * and Reset change it, so the owner has to pass the stop it finds back in.
 */
#include "Shop/DesignSlider.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/TinyXml.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

Render::Texture* sliderPicture(const TiXmlElement* state, const char* which)
{
    const char* id = state ? state->Attribute(which) : nullptr;
    return id ? Core::ResourceManagerImpl::instance().getTexture(id, true) : nullptr;
}

// The button of one child, its position moved by half its normal picture (x only when centreX).
std::unique_ptr<HandButtonSimple> sliderButton(const TiXmlElement* element, const char* child, GUI::Widget* owner,
                                               bool centreX)
{
    const TiXmlElement* entry = element ? element->FirstChildElement(child) : nullptr;
    if (!entry) {
        logError("DesignSlider", std::string("the slider has no \"") + child + "\"");
        return nullptr;
    }
    const char* name = entry->Attribute("name");
    const TiXmlElement* state = entry->FirstChildElement("state");
    Render::Texture* normal = sliderPicture(state, "normal");
    IPoint at;
    if (const TiXmlElement* position = entry->FirstChildElement("position")) {
        position->QueryIntAttribute("x", &at.x);
        position->QueryIntAttribute("y", &at.y);
    }
    const IRect size = normal ? normal->getBitmapRect() : IRect();
    // A 40 by 20 picture at (100, 50) ends up at (120, 60) with centreX and at (100, 60) without
    // it.
    if (centreX)
        at.x += size.width / 2;
    at.y += size.height / 2;
    return std::make_unique<HandButtonSimple>(name ? name : "", owner, at.x, at.y, normal,
                                              sliderPicture(state, "active"), sliderPicture(state, "pressed"));
}

} // namespace

DesignSlider::DesignSlider(const TiXmlElement* element, GUI::Widget* owner, const IPoint& minAt, const IPoint& maxAt,
                           int stopCount)
{
    thumb = sliderButton(element, "Begunok", owner, false);
    // Without a thumb the two points keep their defaults, so the stops are still built but all
    // share one x.
    if (thumb) {
        minPoint = minAt;
        maxPoint = maxAt;
    }
    track = sliderButton(element, "Line", owner, true);
    thumbX = minPoint.x;
    thumbY = minPoint.y;
    // At least two stops keep the division below from dividing by zero and give SetStop a valid
    // index to clamp to.
    const int count = std::max(stopCount, 2);
    const int step = (maxPoint.x - minPoint.x) / (count - 1);
    for (int k = 0; k < count - 1; ++k)
        stops.push_back(minPoint.x + k * step);
    // The end is added by itself because the step is cut to whole pixels: 0 to 100 with four stops
    // gives 0, 33, 66 and then exactly 100.
    stops.push_back(maxPoint.x);
}

DesignSlider::~DesignSlider() = default;

void DesignSlider::Reset()
{
    thumbX = minPoint.x;
    thumbY = minPoint.y;
    currentStop = 0;
    dragging = false;
    shift = 0.0f;
}

void DesignSlider::Update(float dt)
{
    if (thumb)
        thumb->Update(dt);
    if (track)
        track->Update(dt);
}

void DesignSlider::Draw()
{
    // The track goes first so that the thumb lies over it.
    if (track)
        track->Draw(IPoint(0, 0), 1.0f);
    if (!thumb)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(thumbX) + shift, static_cast<float>(thumbY), 0.0f));
    // The hit rectangle stays in the thumb's own frame: MouseMove takes the offset (shift included)
    // off the point before asking the thumb.
    thumb->Draw(IPoint(0, 0), 1.0f);
    Render::device->PopMatrix();
}

void DesignSlider::SetStop(int index)
{
    currentStop = std::clamp(index, 0, static_cast<int>(stops.size()) - 1);
    shift = 0.0f;
    thumbX = stops[static_cast<size_t>(currentStop)];
}

void DesignSlider::SetScrollProgress(float t, int direction)
{
    scrollT = t;
    const int target = currentStop + direction;
    // A scroll past either end has no stop to move towards, so shift keeps its value.
    if (direction == 0 || target < 0 || target >= static_cast<int>(stops.size()))
        return;
    const float d = static_cast<float>(stops[static_cast<size_t>(target)] - stops[static_cast<size_t>(currentStop)]);
    // The gap carries the direction in its sign: halfway from 33 to 66 the shift is 16.5, and
    // halfway back it is -16.5.
    shift = t <= 0.0f ? 0.0f : t >= 1.0f ? d : t * d;
}

int DesignSlider::FindNearestStop(int x, bool snap)
{
    // Only stops nearer than 1000 count; if there are none, index 0 stands. With stops 0, 33, 66
    // and 100, an x of 50 is 17 from the second and 16 from the third, so the result is 2.
    int best = 1000;
    int index = 0;
    for (size_t k = 0; k < stops.size(); ++k) {
        const int distance = std::abs(stops[k] - x);
        if (distance < best) {
            best = distance;
            index = static_cast<int>(k);
        }
    }
    if (snap)
        thumbX = stops[static_cast<size_t>(index)];
    return index;
}

int DesignSlider::clampToTravel(int x) const
{
    // std::clamp requires its low bound not to exceed the high one. The inner max ensures this,
    // and a reversed travel shrinks to minPoint.x.
    return std::clamp(x, minPoint.x, std::max(minPoint.x, maxPoint.x));
}

bool DesignSlider::MouseDown(const IPoint& point)
{
    if (thumb)
        thumb->MouseDown(point);
    if (track)
        track->MouseDown(point);
    if (!(thumb && thumb->hovered) && !(track && track->hovered))
        return false;
    dragging = true;
    FindNearestStop(point.x, true);
    thumbX = clampToTravel(thumbX);
    // dragging is already set, so this call takes the drag branch and the thumb ends at the
    // limited press position, not on the stop found above.
    MouseMove(point, nullptr);
    return true;
}

void DesignSlider::MouseMove(const IPoint& point, bool* handled)
{
    if (dragging) {
        thumbX = clampToTravel(point.x);
        if (handled)
            *handled = true;
        return;
    }
    // The thumb's hit rectangle sits at its own origin, so the drawn offset is taken off the point
    // first.
    if (thumb)
        thumb->MouseMove(IPoint(point.x - (thumbX + static_cast<int>(shift)), point.y - thumbY), handled);
    if (!track)
        return;
    // Once the move is marked as handled, the track gets a point off to the side instead of the
    // real one, so it does not react along with the thumb.
    if (handled && *handled)
        track->MouseMove(IPoint(-1, -1), nullptr);
    else
        track->MouseMove(point, nullptr);
}

void DesignSlider::MouseUp(const IPoint& point)
{
    // The snap depends on dragging, so it has to run before the flag is cleared.
    if (dragging)
        FindNearestStop(point.x, true);
    dragging = false;
    if (thumb)
        thumb->MouseUp(point);
    if (track)
        track->MouseUp(point);
}

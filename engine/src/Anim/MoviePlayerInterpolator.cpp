/*
 * Loads a movie object's channels and timed triggers from XML and plays them against the scene's
 * progress. SetProgress drives it: it fires the due triggers, calls the onProgress hook and only
 * then stores the new progress. The getters sample at the stored value, so a command run by a
 * trigger does not yet see the new one. Derived interpolators add channels of their own through
 * loadChannel.
 */
#include "Anim/MoviePlayerInterpolator.h"

#include "Anim/MoviePlayerObject.h"
#include "Core/Util/Log.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

ObjectInterpolator::ObjectInterpolator(const TiXmlElement* element, MoviePlayerObject* objectOwner, int frames)
    : frameCount(frames), owner(objectOwner), ownerId(Xml::getStringAttribute(element, "id"))
{
    const TiXmlElement* list = element ? element->FirstChildElement("triggers") : nullptr;
    for (const TiXmlElement* item = list ? list->FirstChildElement("trigger") : nullptr; item;
         item = item->NextSiblingElement("trigger")) {
        auto trigger = std::make_shared<Trigger>();
        // A plain pointer back to the object that owns this interpolator, so a trigger kept beyond
        // the object's life must not be used.
        trigger->owner = owner;
        trigger->command = Xml::getStringAttribute(item, "command");
        // A multimap keeps equal times in insertion (file) order.
        triggers.emplace(MoviePlayerTrack::FrameTime(Xml::getIntAttribute(item, "t", 0), frameCount), trigger);
    }
    loadChannel(element, "x", x);
    loadChannel(element, "y", y);
    loadChannel(element, "centerX", centerX);
    loadChannel(element, "centerY", centerY);
    loadChannel(element, "xZoom", xZoom);
    loadChannel(element, "yZoom", yZoom);
    loadChannel(element, "alpha", alpha);
    loadChannel(element, "red", red);
    loadChannel(element, "green", green);
    loadChannel(element, "blue", blue);
    loadChannel(element, "angle", angle);
}

ObjectInterpolator::~ObjectInterpolator() = default;

void ObjectInterpolator::loadChannel(const TiXmlElement* element, const char* name, MoviePlayerTrack& track)
{
    const TiXmlElement* channel = element ? element->FirstChildElement(name) : nullptr;
    if (!channel)
        logError("Movie object \"" + ownerId + "\" has no channel \"" + name + "\"");
    track.Load(channel, frameCount);
}

void ObjectInterpolator::SetProgress(float progress)
{
    // Going back from 0.9 to 0.0 leaves the empty range (0.0, 0.0], so the jump itself fires
    // nothing; a following step to 0.1 fires the triggers above 0.0 up to 0.1.
    if (progress < lastProgress)
        lastProgress = progress;
    // The commands may touch the object but not this table; collect first all the same, so that a
    // command never runs inside the iteration.
    std::vector<std::shared_ptr<Trigger>> due;
    // upper_bound leaves out times equal to the last progress, and the <= takes in those equal to
    // the new one. Going from 0.2 to 0.5 and on to 0.7, a trigger at 0.5 thus fires once, in the
    // first step.
    for (auto it = triggers.upper_bound(lastProgress); it != triggers.end() && it->first <= progress; ++it)
        due.push_back(it->second);
    for (const std::shared_ptr<Trigger>& trigger : due) {
        // The flag is only a record; the range above decides what is due.
        trigger->fired = true;
        if (trigger->owner)
            trigger->owner->Command(*trigger);
    }
    onProgress(progress);
    lastProgress = progress;
}

void ObjectInterpolator::Rearm()
{
    // Lies below every trigger time from 0 up, so a trigger at time 0 is due again. Clearing the
    // flags alone would not bring it back.
    lastProgress = -1.0f;
    for (auto& [time, trigger] : triggers)
        trigger->fired = false;
}

FPoint ObjectInterpolator::Position() const { return FPoint(sample(x), sample(y)); }
FPoint ObjectInterpolator::Pivot() const { return FPoint(sample(centerX), sample(centerY)); }

FPoint ObjectInterpolator::Zoom() const
{
    return FPoint(std::max(sample(xZoom), 0.001f), std::max(sample(yZoom), 0.001f));
}

float ObjectInterpolator::Angle() const { return sample(angle); }
float ObjectInterpolator::Alpha() const { return math::clamp(0.0f, 1.0f, sample(alpha)); }

Color ObjectInterpolator::Tint() const
{
    auto component = [this](const MoviePlayerTrack& track) {
        // math::clamp takes its bounds first. Clamping comes before the cast because an unsigned
        // char cannot hold more than 255: a track value of 1.2 gives 306 and ends as 255, while
        // 0.2 gives 51.
        return static_cast<unsigned char>(math::round(math::clamp(0.0f, 255.0f, sample(track) * 255.0f)));
    };
    return Color(component(red), component(green), component(blue), 255);
}

AnimationInterpolator::AnimationInterpolator(const TiXmlElement* element, MoviePlayerObject* objectOwner, int frames)
    : ObjectInterpolator(element, objectOwner, frames)
{
    // The base constructor has already set frameCount and ownerId, which loadChannel uses.
    loadChannel(element, "fps", fps);
}

EffectInterpolator::EffectInterpolator(const TiXmlElement* element, MoviePlayerObject* objectOwner, int frames)
    : ObjectInterpolator(element, objectOwner, frames)
{
    loadChannel(element, "emitterPosX", emitterPosX);
    loadChannel(element, "emitterPosY", emitterPosY);
}

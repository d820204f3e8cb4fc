#pragma once
// The key-framed tracks of one movie object and its triggers. The scene hands every object's
// interpolator the scene's progress each frame; the interpolator fires the triggers the progress
// has passed (commands "show", "hide", "start", "stop" to its object) and answers the tracks'
// values at that progress.
//
// Triggers fire once per pass: those in (last progress, progress]. When the progress goes back
// (a looped scene restarted), the new progress becomes the last one first, so a trigger at frame 0
// fires only in the first pass after a reset; later frames fire in every pass.
#include "Anim/MoviePlayerTrack.h"
#include "math/Color.h"
#include "math/FPoint.h"

#include <map>
#include <memory>
#include <string>

class TiXmlElement;
class MoviePlayerObject;

struct Trigger
{
    bool fired = false;
    MoviePlayerObject* owner = nullptr;
    std::string command;
};

class ObjectInterpolator
{
public:
    // Triggers from the child "triggers", then the common channels.
    ObjectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    virtual ~ObjectInterpolator();
    ObjectInterpolator(const ObjectInterpolator&) = delete;
    ObjectInterpolator& operator=(const ObjectInterpolator&) = delete;

    void SetProgress(float progress);
    // Every trigger armed again; the next progress, whatever it is, counts from the start.
    void Rearm();
    float getLastProgress() const { return lastProgress; }

    // The channels at the last progress.
    FPoint Position() const;
    FPoint Pivot() const;
    // Never below 0.001: a zoom of 0 would collapse the object and a negative one mirror it.
    FPoint Zoom() const;
    float Angle() const;
    float Alpha() const;      // 0..1
    Color Tint() const;       // red, green, blue from their tracks (0..1 scaled to 0..255), alpha 255

    const std::multimap<float, std::shared_ptr<Trigger>>& getTriggers() const { return triggers; }

protected:
    // Reads one channel child into a track; a missing channel is logged and leaves the track empty.
    void loadChannel(const TiXmlElement* element, const char* name, MoviePlayerTrack& track);
    // Called after the triggers of a new progress have fired.
    virtual void onProgress(float progress) {}
    float sample(const MoviePlayerTrack& track) const { return track.Sample(lastProgress); }

    std::multimap<float, std::shared_ptr<Trigger>> triggers;
    float lastProgress = -1.0f;
    int frameCount = 0;
    MoviePlayerObject* owner = nullptr;
    std::string ownerId;

    MoviePlayerTrack angle {true, 0.0f};
    MoviePlayerTrack x;
    MoviePlayerTrack y;
    MoviePlayerTrack xZoom {false, 1.0f};
    MoviePlayerTrack yZoom {false, 1.0f};
    MoviePlayerTrack centerX;
    MoviePlayerTrack centerY;
    MoviePlayerTrack alpha {false, 1.0f};
    MoviePlayerTrack red {false, 1.0f};
    MoviePlayerTrack green {false, 1.0f};
    MoviePlayerTrack blue {false, 1.0f};
};

class PictureInterpolator : public ObjectInterpolator
{
public:
    using ObjectInterpolator::ObjectInterpolator;
};

class AnimationInterpolator : public ObjectInterpolator
{
public:
    AnimationInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    // Frames per second at the last progress.
    float Fps() const { return sample(fps); }
    // The rate the animation starts with: the track's first value.
    float FirstFps() const { return fps.Sample(0.0f); }

private:
    MoviePlayerTrack fps;
};

class EffectInterpolator : public ObjectInterpolator
{
public:
    EffectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    // Where the particles come from, in scene units.
    FPoint EmitterPosition() const { return FPoint(sample(emitterPosX), sample(emitterPosY)); }

private:
    MoviePlayerTrack emitterPosX;
    MoviePlayerTrack emitterPosY;
};

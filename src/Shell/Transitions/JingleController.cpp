/*
 * Lowers the music, waits for a jingle to end and raises the music again, as a state machine on
 * the shared atomic phase. Update runs the fades and makes the timed steps, while signalJingleEnd,
 * called from the sound's finish callback or after a failed start, makes the step to Raising.
 * Because the two can meet, steps after the start go through compare-and-exchange and never
 * overwrite a phase blindly.
 */
#include "Shell/Transitions/JingleController.h"

#include "Auvo/Manager.h"
#include "Core/App/ControllerManager.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Shell/Transitions/TransitionSupport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// A number from a script that must lie in a range: out of it is logged and brought into it.
float checked(float value, float low, float high, const char* what)
{
    if (Core::checkRange(std::string("Jingle ") + what, value, low, high))
        return value;
    // A fade time of 90 becomes 60. NaN and both infinities become the low bound, since std::clamp
    // gives no useful result for NaN.
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

} // namespace

std::atomic<int> JingleController::sharedPhase {JingleController::Done};

JingleController::JingleController(VariableSet& parameters) : JingleController(parameters, Auvo::Manager::Instance()) {}

JingleController::JingleController(VariableSet& parameters, Auvo::Manager& sound) : IController("Jingle"), sound(sound)
{
    // Every key is required: a missing or mistyped one throws before anything starts.
    for (const char* key : {"just", "jingleName", "fadeTime", "factor"})
        Transitions::requireKey(parameters, key, "Jingle");
    const bool just = parameters.getBool("just");
    const std::string name = parameters.getString("jingleName");
    const float fade = parameters.getFloat("fadeTime");
    const float fraction = parameters.getFloat("factor");
    startAtOnce = just;
    jingleName = name;
    fadeTime = checked(fade, 0.0f, kMaxFadeTime, "fadeTime");
    factor = checked(fraction, 0.0f, 1.0f, "factor");
    const int track = sound.GetTrackHandle();
    musicVolume = track > 0 ? sound.GetSampleVolume(track) : 1.0f;
    // Must come before startJingle: a jingle that fails or ends at once moves the phase to
    // Raising, and a later store would wipe that out.
    sharedPhase.store(Lowering);
    if (startAtOnce)
        startJingle(true);
}

void JingleController::signalJingleEnd()
{
    int expected = sharedPhase.load();
    // A failed exchange reloads expected, so the loop copes with the main thread moving Lowering
    // to Playing in between. In Raising or Done there is nothing left to signal.
    while (expected == Lowering || expected == Playing)
    {
        if (sharedPhase.compare_exchange_weak(expected, Raising))
            return;
    }
}

void JingleController::startJingle(bool atOnce)
{
    handle = atOnce ? sound.Play(jingleName, false, 0.0f, false, 1.0f) : sound.PlaySample(jingleName, false);
    // A sound whose callback can't be registered counts as not playing, because its end would
    // never be reported.
    if (handle > 0 && sound.SetSampleFinishCallback(handle, [](void*) { signalJingleEnd(); }, nullptr))
        return;
    // No sound to wait for: without an end the music would stay low for good, so it rises now.
    Core::Log::instance().error("ERROR", "Jingle '" + jingleName + "' does not play; the music comes back");
    handle = 0;
    signalJingleEnd();
}

void JingleController::setMusic(float volume) { sound.SetTrackVolume(volume); }

void JingleController::endLowering()
{
    // Pins the fade at its end, so the volume worked out later in the same Update is exactly the
    // low one.
    time = fadeTime;
    int expected = Lowering;
    sharedPhase.compare_exchange_strong(expected, Playing);
}

void JingleController::Update(float dt)
{
    switch (sharedPhase.load())
    {
    case Lowering:
    {
        time += dt;
        if (startAtOnce)
        {
            const bool playing = handle > 0 && sound.IsSamplePlaying(handle);
            // The jingle swells linearly while the music falls: with a fadeTime of 0.7, it is at
            // half volume after 0.35 s.
            if (time <= fadeTime && playing)
                sound.SetSampleVolume(handle, fadeTime > 0.0f ? time / fadeTime : 1.0f);
            else
            {
                endLowering();
                if (playing)
                    sound.SetSampleVolume(handle, 1.0f);
            }
        }
        else if (time > fadeTime)
        {
            endLowering();
            startJingle(false);
        }
        const float u = fadeTime > 0.0f ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
        // w falls along a sine from 1 at u = 0 to 0 at u = 1. With musicVolume 0.8 and factor 0.5,
        // low is 0.4; at u = 0.5, w is about 0.29 and the music is at about 0.52.
        const float w = 1.0f + std::sin(kPi + kPi / 2.0f * u);
        const float low = factor * musicVolume;
        setMusic(low + w * (musicVolume - low));
        break;
    }
    case Playing:
        time = 0.0f;
        break;
    case Raising:
    {
        time += dt;
        // u reaches 1 at fadeTime, and the second fadeTime is the hold: with 0.7, the phase turns
        // Done once time passes 1.4.
        if (time > 2.0f * fadeTime)
        {
            time = fadeTime;
            int expected = Raising;
            sharedPhase.compare_exchange_strong(expected, Done);
        }
        const float u = fadeTime > 0.0f ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
        const float w = 1.0f + std::sin(1.5f * kPi + kPi / 2.0f * u);
        const float low = factor * musicVolume;
        // The rise ends at 1.0 whatever musicVolume was; that value only sets where it starts.
        setMusic(low + w * (1.0f - low));
        break;
    }
    default:
        break;
    }
}

// The phase is shared, so a newer jingle that sets it back to Lowering also keeps an older
// controller running.
bool JingleController::IsFinished() { return sharedPhase.load() == Done; }

void StartJingle(const std::string& name, float fadeTime, float factor, bool just)
{
    VariableSet parameters;
    parameters.setString("jingleName", name);
    parameters.setFloat("fadeTime", fadeTime);
    parameters.setFloat("factor", factor);
    parameters.setBool("just", just);
    Core::controllerManager.addController(new JingleController(parameters));
}

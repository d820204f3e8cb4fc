#pragma once
// A short jingle over the background music ("Jingle"): the music falls to a fraction of its volume
// over the fade time, the jingle plays, and when it has ended the music rises back to full volume
// over the fade time, holds for one more, and the controller ends.
//
// Every jingle shares one process-wide phase: 0 lowering the music, 1 jingle playing, 2 raising the
// music, 3 done (also its value before the first jingle). Each new jingle restarts it at 0. The
// jingle's end is reported by the sound manager's finish callback, on the sound thread or whichever
// thread stops the sound; that callback only moves the phase to 2, and both writers change the phase
// by compare-and-exchange, so the end of a jingle is never lost to the main thread's own step.
#include "Core/App/IController.h"
#include "Core/App/VariableSet.h"

#include <atomic>
#include <string>

namespace Auvo {
class Manager;
}

class JingleController : public IController
{
public:
    enum Phase
    {
        Lowering = 0,
        Playing = 1,
        Raising = 2,
        Done = 3,
    };

    // Reads "just" (bool: the jingle starts at once, silent, and swells with the fade), "jingleName",
    // "fadeTime" and "factor" (the fraction of the music kept under the jingle); every key is
    // required and a missing one throws. A fade time or factor out of range is logged and clamped.
    explicit JingleController(VariableSet& parameters);
    // The same on a sound manager of the caller's (tests).
    JingleController(VariableSet& parameters, Auvo::Manager& sound);

    void Update(float dt) override;
    bool IsFinished() override;

    int getHandle() const { return handle; }
    float getMusicVolume() const { return musicVolume; }
    float getTime() const { return time; }

    static int phase() { return sharedPhase.load(); }
    // What the finish callback does: a jingle that is lowering or playing moves on to raising.
    static void signalJingleEnd();
    // For tests: the phase as before the first jingle.
    static void resetPhase() { sharedPhase.store(Done); }

    static constexpr float kMaxFadeTime = 60.0f;

private:
    void startJingle(bool atOnce);
    void setMusic(float volume);
    // Phase 0 → 1 unless the jingle's end came in between.
    void endLowering();

    Auvo::Manager& sound;
    bool startAtOnce = false;
    std::string jingleName;
    float musicVolume = 1.0f;
    float time = 0.0f;
    float fadeTime = 0.0f;
    int handle = 0;
    float factor = 0.0f;

    static std::atomic<int> sharedPhase;
};

// Plays a jingle over the music through a new JingleController handed to the controller manager.
// The garden wall and the appearing hall objects use fade time 0.7, factor 0.5 and "just".
void StartJingle(const std::string& name, float fadeTime, float factor, bool just);

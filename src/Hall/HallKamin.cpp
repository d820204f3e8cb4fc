/*
 * Keeps a fire effect and its crackle in step. Messages light the fire or put it out, Update
 * counts down its time, and followFireWithSound then compares fire and sample and starts or fades
 * the sound. Most message branches therefore leave the sound to the next Update.
 */
#include "Hall/HallKamin.h"

#include "Effects/ParticleEffect.h"
#include "Estate/MessageValues.h"
#include "Estate/SceneSounds.h"

namespace {

// A fire lit "fast" is advanced this many steps at once, so that it starts fully burning.
constexpr int kFastFireSteps = 20;
// Twenty steps of 0.1 s advance the fire by 2 s.
constexpr float kFastFireStep = 0.1f;

} // namespace

HallKamin::HallKamin(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

HallKamin::~HallKamin()
{
    if (soundHandle != -1 && sceneSounds().IsSamplePlaying(soundHandle))
        sceneSounds().StopSample(soundHandle);
}

void HallKamin::DrawAppearing() { DrawGrowingUp(); }

// Asking also drops the pointer of an ended fire, so idleEffectRunning may be used only after this
// has returned true.
bool HallKamin::IsBurning()
{
    // A fire that has ended by itself is gone too.
    if (idleEffectRunning && !effects.IsAlive(idleEffectRunning))
        idleEffectRunning = nullptr;
    return idleEffectRunning != nullptr;
}

void HallKamin::light(const Message& message, bool fast)
{
    // A fire already burning is not restarted; only its time is replaced, so "time" 30 sent with 5
    // s left gives 30 s.
    if (!IsBurning() && !effect.empty()) {
        idleEffectRunning = startEffect(effect, posEffect);
        if (idleEffectRunning && fast)
            for (int step = 0; step < kFastFireSteps; ++step)
                idleEffectRunning->Update(kFastFireStep);
    }
    // Without "time" the fire burns until it is put out.
    fireTime = MessageFloat(message, "time");
}

void HallKamin::putOut(bool atOnce)
{
    if (IsBurning()) {
        if (atOnce)
            idleEffectRunning->finished = true;
        else
            idleEffectRunning->Finish();
    }
    // Forgotten even while it dies down inside the container: the fire counts as out at once, the
    // crackle fades, and a new fire can be lit meanwhile.
    idleEffectRunning = nullptr;
}

void HallKamin::followFireWithSound()
{
    SceneSoundSource& sounds = sceneSounds();
    const bool playing = soundHandle != -1 && sounds.IsSamplePlaying(soundHandle);
    if (!IsBurning()) {
        if (playing) {
            sounds.FadeSample(soundHandle, kFadeOut, 0.0f);
            // Letting go of the fading sample makes the next fire start a crackle of its own.
            soundHandle = -1;
        }
        return;
    }
    if (playing)
        return;
    soundHandle = sounds.Play("fireplace", true, 0.0f, false, 1.0f);
    if (soundHandle != -1)
        sounds.FadeSample(soundHandle, kFadeIn, 1.0f);
}

void HallKamin::AcceptMessage(const Message& message)
{
    if (message.is("StartKaminFire")) {
        light(message, false);
    } else if (message.is("StartKaminFireFast")) {
        light(message, true);
    } else if (message.is("StopKaminFire")) {
        putOut(false);
        fireTime = 0.0f;
    } else if (message.is("KillKaminFire")) {
        putOut(true);
        fireTime = 0.0f;
    } else if (message.is("ResetForAlreadyBuying")) {
        putOut(false);
        followFireWithSound();
    }
    GardenStaticTexture::AcceptMessage(message);
}

Message HallKamin::QueryState(const Message& message)
{
    if (message.is("IsOn"))
        return Message(IsBurning() ? "Yes" : "No");
    return Message();
}

void HallKamin::Update(float dt)
{
    // Goes past the direct base class, so the clock and the build effect are handled here.
    GardenObject::Update(dt);
    time += dt;
    if (appearing) {
        // A bought fireplace shows its build, not its fire.
        putOut(true);
        if (!buildEffectRunning && !buildEffect.empty())
            buildEffectRunning = startEffect(buildEffect, posBEffect);
        UpdateAppearing(dt);
    } else {
        buildEffectRunning = nullptr;
    }
    // Zero means no limit, so only a positive time counts down: 1.0 with steps of 0.4 goes to 0.6,
    // 0.2 and -0.2, where the fire is put out.
    if (fireTime > 0.0f) {
        fireTime -= dt;
        if (fireTime <= 0.0f)
            putOut(false);
    }
    followFireWithSound();
}

void HallKamin::Reset(bool appear, float pause)
{
    GardenStaticTexture::Reset(appear, pause);
    // The base has killed the effects, so the pointer must not outlive the call.
    idleEffectRunning = nullptr;
}

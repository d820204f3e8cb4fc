// The hall's rain: seen through the windows (the object "HallRain"), heard as a looped "Rain" that
// swells and ebbs, and felt as a blue-black darkening of the room that eases in while it rains and
// fades out after; while it is strong, lightning lights the windows and thunder rolls.
#include "Hall/Hall.h"

#include <algorithm>
#include <cmath>

#include "Core/Util/Log.h"
#include "Estate/GardenObject.h"
#include "Estate/RainStrength.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// The rain darkens the whole logical screen.
constexpr float kRainScreenWidth = 800.0f;
constexpr float kRainScreenHeight = 600.0f;
constexpr float kRainGradientSplit = 400.0f;
// The lit part of the windows.
constexpr float kFlashLeft = 247.0f;
constexpr float kFlashBottom = 170.0f;

float rainDraw() { return math::RandomFloat(1.0f); }

Color rainShade(float strength, int fullAlpha)
{
    // The strength must lie in 0 to 1 for the alpha to fit its byte; DrawRainOverlay caps it.
    // Strength 0.5 with a full alpha of 110 gives 55.
    return Color(0, 0, 64, static_cast<unsigned char>(math::lerp<int>(0, fullAlpha, strength)));
}

void drawRainQuad(float bottom, float top, const Color& low, const Color& high)
{
    Render::DrawQuadColored(math::Vector3(0.0f, bottom, 0.0f), math::Vector3(kRainScreenWidth, bottom, 0.0f),
                            math::Vector3(0.0f, top, 0.0f), math::Vector3(kRainScreenWidth, top, 0.0f), low, low, high,
                            high, 0.0f, 1.0f, 0.0f, 1.0f);
}

} // namespace

void Hall::newFlashCurve(float peak)
{
    // The curve starts and ends at 0, so a flash neither pops in nor stays lit. Between lie the
    // peak and at least one random key below or at it, which makes the light flicker.
    flashCurve.Clear();
    flashCurve.addKey(0.0f);
    flashCurve.addKey(peak);
    const int extra = math::RandomIntRange(0, 3);
    for (int i = 0; i <= extra; ++i)
        flashCurve.addKey(peak * rainDraw());
    flashCurve.addKey(0.0f);
    flashCurve.CalculateGradient(false);
}

void Hall::sendToRain(const char* publisher)
{
    if (GardenObject* rain = object("HallRain"))
        rain->AcceptMessage(Message(publisher));
}

void Hall::startRainSound() { rainSoundHandle = sceneSounds().Play("Rain", true, 0.0f, false, 1.0f); }

void Hall::fadeRainSound(float seconds)
{
    if (rainSoundHandle != -1 && sceneSounds().IsSamplePlaying(rainSoundHandle))
        sceneSounds().FadeSample(rainSoundHandle, seconds, 0.0f);
}

void Hall::StartRain(float duration, float progress, float strength)
{
    // Written as a negation so that a duration that is not a number is refused too; a zero would
    // divide by zero in rainSpeed.
    if (!(duration > 0.0f)) {
        logError("Hall: a rain of " + std::to_string(duration) + " seconds is no rain; ignored");
        return;
    }
    if (!acceptRainStrength("Hall", strength))
        return;
    // The old loop is left to fade and its handle forgotten, so updateRainVolume cannot turn it up
    // again.
    fadeRainSound(0.2f);
    rainSoundHandle = -1;
    rainTargetStrength = strength;
    rainStrength = 0.0f;
    rainProgress = progress;
    rainSpeed = 1.0f / duration;
    if (progress > 1.0f) {
        rainOn = false;
        sendToRain("Finish");
    } else if (progress >= 0.0f) {
        rainOn = true;
        thunderDelay = 2.0f + 5.0f * rainDraw();
        // Joining a rain under way skips the slow build-up: strength 0.8 at progress 0.5 starts at
        // 0.4, with the window rain at once.
        if (progress > 0.0f) {
            rainStrength = strength * progress;
            sendToRain("FastStart");
        } else {
            sendToRain("Start");
        }
        startRainSound();
    } else {
        // A delay of -progress seconds (also a progress that is no number: no rain).
        rainOn = false;
    }
}

void Hall::FinishRain()
{
    if (!rainOn)
        return;
    // The rain is moved into its second half and run at half its length per second, so it ends
    // within a second: progress 0.2 becomes 0.8 and has 0.4 seconds left.
    rainSpeed = 0.5f;
    if (rainProgress < 0.5f)
        rainProgress = 1.0f - rainProgress;
}

void Hall::updateRainVolume()
{
    const float p = rainProgress;
    float volume = (std::sin(2.0f * p) + std::sin(0.34f * p + 1.23f)) * 0.25f + 0.75f;
    // The first tenth of the rain scales the volume up from silence; at progress 0.05 it is
    // halved.
    if (p < 0.1f)
        volume = volume * p / 0.1f;
    if (rainSoundHandle != -1)
        sceneSounds().SetSampleVolume(rainSoundHandle, volume);
}

void Hall::updateThunder(float dt)
{
    if (thunderDelay >= 1.0f) {
        thunderDelay -= dt;
        return;
    }
    // The flash window runs at double speed: about half a second.
    thunderDelay -= 2.0f * dt;
    // The end of one flash window prepares the next: a new curve and a new wait of 2 seconds plus
    // up to 5 more. The pending thunder then sounds on the first step inside that next window,
    // together with its flash.
    if (thunderDelay < 0.0f) {
        newFlashCurve(0.15f);
        thunderPending = true;
        thunderDelay = 2.0f + 5.0f * rainDraw();
    } else if (thunderPending) {
        thunderPending = false;
        const int thunder = sceneSounds().PlaySample("Thunder" + std::to_string(math::RandomIntRange(1, 4)), false);
        if (thunder != -1)
            sceneSounds().SetSamplePan(thunder, 0.8f);
    }
}

void Hall::UpdateRain(float dt)
{
    if (rainOn) {
        rainProgress += dt * rainSpeed;
        // At 0.2 a second, full strength takes five seconds to build.
        if (rainTargetStrength > rainStrength)
            rainStrength = std::min(rainTargetStrength, rainStrength + 0.2f * dt);
        if (rainProgress >= 1.0f) {
            rainOn = false;
            fadeRainSound(0.5f);
            sendToRain("Finish");
        } else {
            updateRainVolume();
        }
        // rainOn is asked again because the branch above may just have ended the rain.
        if (rainOn && rainStrength > 0.5f)
            updateThunder(dt);
    } else if (rainProgress < 0.0f) {
        // A negative progress is a wait in seconds, so it grows by the plain frame time and not by
        // rainSpeed. It is set to exactly 0 on arrival, so the rain begins at its beginning.
        rainProgress += dt;
        if (rainProgress >= 0.0f) {
            rainProgress = 0.0f;
            rainOn = true;
            sendToRain("Start");
            startRainSound();
        }
    } else if (rainStrength > 0.0f) {
        // The darkening leaves at 1 a second, five times as fast as it came.
        rainStrength = std::max(0.0f, rainStrength - dt);
    }
}

void Hall::DrawRainOverlay()
{
    const float strength = std::min(rainStrength, 1.0f);
    if (!(strength > 0.0f))
        return;
    Render::device->EnableTexturing(false);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    // Both quads have alpha 110 at the split, so no seam shows where they meet.
    drawRainQuad(0.0f, kRainGradientSplit, rainShade(strength, 32), rainShade(strength, 110));
    drawRainQuad(kRainGradientSplit, kRainScreenHeight, rainShade(strength, 110), rainShade(strength, 160));
    // thunderDelay doubles as the flash's clock: it falls from 1 to 0, so the curve is read
    // backwards. One corner alone is opaque, and the light thins out towards the other three.
    if (thunderDelay > 0.0f && thunderDelay < 1.0f) {
        Render::device->SetBlendMode(Render::BLEND_ADD);
        const float brightness = std::clamp(flashCurve.getGlobalFrame(thunderDelay), 0.0f, 1.0f);
        const Color dark(255, 255, 255, 0);
        const Color lit(255, 255, 255, 255);
        Render::BeginAlpha(brightness);
        Render::DrawQuadColored(math::Vector3(kFlashLeft, kFlashBottom, 0.0f),
                                math::Vector3(kRainScreenWidth, kFlashBottom, 0.0f),
                                math::Vector3(kFlashLeft, kRainScreenHeight, 0.0f),
                                math::Vector3(kRainScreenWidth, kRainScreenHeight, 0.0f), dark, dark, dark, lit, 0.0f,
                                1.0f, 0.0f, 1.0f);
        Render::EndAlpha();
    }
    // Later drawing expects texturing and alpha blending, so both are put back.
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

// The garden's rain: it swells and fades along a cosine bell over its duration, eases toward the
// strength it was given, sets the loudness of its looped "Rain", shows its drops, darkens the scene
// in a blue-black gradient, scrolls three rain layers over it and, while strong, flashes lightning
// followed by a roll of thunder. Puddles fill while it rains and dry after it.
#include "Garden/Garden.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/GardenPuddle.h"
#include "Estate/GardenRainDrop.h"
#include "Estate/RainStrength.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

namespace {

constexpr int kGardenRainDrops = 50;
constexpr float kRainPi = 3.14159f;
// Strength eases toward its target at this pace per second.
constexpr float kStrengthEasing = 0.4f;
// Above this intensity the rain is strong (the shop and the cursor wait); the sound is heard; the
// sky darkens; lightning may flash.
constexpr float kPowerRainIntensity = 0.2f;
constexpr float kAudibleIntensity = 0.15f;
constexpr float kDarkeningIntensity = 0.3f;
constexpr float kFlashIntensity = 0.6f;
// The darkened and rained-on screen, in logical units.
constexpr float kRainWidth = 800.0f;
constexpr float kRainHeight = 600.0f;
constexpr float kRainSplit = 400.0f;
constexpr int kRainLayers = 3;

// The name is also the key in the objects map. Making, finding and removing drops all go through
// it, so the three must keep using the same form.
std::string dropName(int index) { return "GardenDrop" + std::to_string(index); }
std::string puddleName(int index) { return "GardenPuddle" + std::to_string(index); }

// The object of that name leaves the map and is deleted.
void removeRainObject(SceneObjectMap& objects, const std::string& name)
{
    const auto found = objects.find(name);
    if (found == objects.end())
        return;
    // The map holds a plain pointer, so the object is deleted before its entry goes; erasing first
    // would lose it. A name that is not in the map is no error.
    delete found->second;
    objects.erase(found);
}

// The float must already lie within 0 to 255. drawRainDarkening passes at most 160, since its
// shade is at most 1.
Color rainShadeOf(float alpha) { return Color(0, 0, 64, static_cast<unsigned char>(alpha)); }

void drawRainGradient(float bottom, float top, const Color& low, const Color& high)
{
    // The corners run bottom left, bottom right, top left, top right. The colours follow that
    // order, so low tints the bottom edge and high the top edge.
    Render::DrawQuadColored(math::Vector3(0.0f, bottom, 0.0f), math::Vector3(kRainWidth, bottom, 0.0f),
                            math::Vector3(0.0f, top, 0.0f), math::Vector3(kRainWidth, top, 0.0f), low, low, high, high,
                            0.0f, 1.0f, 0.0f, 1.0f);
}

} // namespace

// --- Drops and puddles ------------------------------------------------------------------------------

void Garden::LoadRainPoints()
{
    // A reload starts over: the points are read afresh and the drops made again over them.
    for (int i = 0; i < kGardenRainDrops; ++i)
        removeRainObject(objects, dropName(i));
    rainPoints.clear();
    Xml::ReadOnlyDocument document;
    // Without the file there are no points and no drops. The rain itself still runs, because
    // shownDrops skips names it cannot find.
    if (!document.load("RainPoints.xml") || !document.root())
        return;
    for (const rapidxml::xml_node<char>* point = document.root()->first_node("RainPoints"); point;
         point = point->next_sibling("RainPoints"))
        rainPoints.emplace_back(Xml::getIntAttribute(point, "x"), Xml::getIntAttribute(point, "y"));
    if (rainPoints.empty())
        return;
    // The drops are handed rainPoints, so they are made only after the list is complete and known
    // not to be empty.
    for (int i = 0; i < kGardenRainDrops; ++i)
        objects[dropName(i)] = new GardenRainDrop(dropName(i), rainPoints);
}

void Garden::LoadPuddles()
{
    // Uses the count of the previous load, so it must run before puddleCount is set back to 0.
    for (int i = 0; i < puddleCount; ++i)
        removeRainObject(objects, puddleName(i));
    puddleCount = 0;
    Xml::ReadOnlyDocument document;
    if (!document.load("Puddles.xml") || !document.root())
        return;
    for (const rapidxml::xml_node<char>* element = document.root()->first_node("Puddle"); element;
         element = element->next_sibling("Puddle")) {
        const std::string name = puddleName(puddleCount);
        // Assigning over an entry already in the map would leak the object it points to, so any
        // holder of this name is deleted first.
        removeRainObject(objects, name);
        auto* puddle = new GardenPuddle(name);
        const std::string textureId = Xml::getStringAttribute(element, "texture");
        puddle->SetTexture(textureId);
        // A puddle without a picture is still stored and counted, so the numbering has no gap.
        if (!puddle->texture)
            logError("Garden: the puddle " + name + " has no picture \"" + textureId + "\"; it stays dry");
        puddle->LoadRings(*element);
        puddle->x = static_cast<float>(Xml::getIntAttribute(element, "x"));
        puddle->y = static_cast<float>(Xml::getIntAttribute(element, "y"));
        // Worked out from y, so it must follow the line that sets y: a puddle at y 200 gets 700,
        // and a larger y gives a smaller bound.
        puddle->yBound = 900.0f - puddle->y;
        objects[name] = puddle;
        ++puddleCount;
    }
}

int Garden::ShownDropCount() const
{
    // Adding 0.5 before the cut to int rounds to the nearest whole drop. Intensity 0.1 shows 8
    // drops and 0.5 shows 40; from about 0.62 on the count stays at 50.
    return std::min(kGardenRainDrops, static_cast<int>(rainIntensity * 80.0f + 0.5f));
}

std::vector<GardenObject*> Garden::shownDrops() const
{
    std::vector<GardenObject*> drops;
    if (!rainOn)
        return drops;
    for (int i = 0; i < ShownDropCount(); ++i)
        if (GardenObject* drop = object(dropName(i)))
            drops.push_back(drop);
    return drops;
}

std::vector<GardenObject*> Garden::puddles() const
{
    std::vector<GardenObject*> found;
    for (int i = 0; i < puddleCount; ++i)
        if (GardenObject* puddle = object(puddleName(i)))
            found.push_back(puddle);
    return found;
}

// --- Start and finish -------------------------------------------------------------------------------

bool Garden::IsPowerRain() { return rainOn && rainIntensity > kPowerRainIntensity; }

// The handle is kept so that setRainVolume can follow the intensity and fadeRainSound can end the
// sample.
void Garden::startRainSound() { rainSoundHandle = sceneSounds().Play("Rain", true, 0.0f, false, 1.0f); }

void Garden::fadeRainSound(float seconds)
{
    if (rainSoundHandle != -1 && sceneSounds().IsSamplePlaying(rainSoundHandle))
        sceneSounds().FadeSample(rainSoundHandle, seconds, 0.0f);
    // -1 means no sound. Forgetting the handle here keeps later volume changes off a sample that
    // is fading out.
    rainSoundHandle = -1;
}

void Garden::StartRain(float duration, float progress, float strength)
{
    // Written as "not above 0" so that NaN is refused along with zero and negative values. The
    // duration is divided by below.
    if (!(duration > 0.0f)) {
        logError("Garden: a rain of " + std::to_string(duration) + " seconds is no rain; ignored");
        return;
    }
    if (!acceptRainStrength("Garden", strength))
        return;
    // A running rain only changes its strength and pace; its sound plays on.
    if (rainOn && progress >= 0.0f && progress < 1.0f) {
        // The given progress only has to lie in the range from 0 up to 1; its value is not taken
        // over, so the bell goes on from where it stands. UpdateRain eases the strength toward the
        // new target.
        rainTargetStrength = strength;
        rainSpeed = 1.0f / duration;
        return;
    }
    fadeRainSound(0.2f);
    flashTime = 0.0f;
    flashOn = false;
    thunderPending = false;
    nextFlashTime = 2.0f + 5.0f * math::RandomFloat(1.0f);
    flashDuration = 1.0f;
    // The share of the bell covered per second: a rain of 20 seconds moves on by 0.05 each second.
    rainSpeed = 1.0f / duration;
    thunderDelay = 1.0f;
    // Both are set, so a new rain has its full strength from the start instead of easing toward
    // it. The bell still makes it swell gently.
    rainTargetStrength = rainStrength = strength;
    rainIntensity = 0.0f;
    // A negative progress is a wait in seconds: UpdateRain counts -3 up to 0 before the rain turns
    // on.
    rainProgress = progress;
    // A rain that turns on is heard, also from its very start; below 0 it waits, from 1 on it is over.
    rainOn = progress >= 0.0f && progress < 1.0f;
    if (rainOn)
        startRainSound();
    logMessage("Garden: rain of " + FloatToString(duration) + " s from " + FloatToString(progress) + ", strength " +
               FloatToString(strength));
}

void Garden::FinishRain()
{
    // A rain that is still waiting is not on, so it goes on waiting.
    if (!rainOn)
        return;
    // At this pace the falling half of the bell takes at most a second. A rain at progress 0.2 is
    // moved to 0.8 below, where the bell has the same height, and ends 0.4 seconds later.
    rainSpeed = 0.5f;
    // The bell is symmetric: the intensity does not jump.
    if (rainProgress < 0.5f)
        rainProgress = 1.0f - rainProgress;
    logMessage("Garden: the rain ends");
}

// --- Per frame --------------------------------------------------------------------------------------

void Garden::setRainVolume()
{
    int percent = 0;
    // Maps intensity 0.15 to 0.9 onto 0 to 100 percent: about 50 at 0.525, and full volume from
    // 0.9 on.
    if (rainIntensity > kAudibleIntensity)
        percent = std::clamp(static_cast<int>((rainIntensity - kAudibleIntensity) / 0.75f * 100.0f), 0, 100);
    if (rainSoundHandle != -1)
        sceneSounds().SetSampleVolume(rainSoundHandle, static_cast<float>(percent) / 100.0f);
}

void Garden::startFlash()
{
    flashOn = true;
    // The curve starts and ends at 0, so the flash comes out of the dark and returns to it.
    // Between them lie a key of 0.3 and at least one random key, which make it flicker. The
    // gradient is worked out after the last key is in.
    flashCurve.Clear();
    flashCurve.addKey(0.0f);
    flashCurve.addKey(0.3f);
    const int extra = math::RandomIntRange(0, 3);
    for (int i = 0; i <= extra; ++i)
        flashCurve.addKey(math::RandomFloatRange(0.0f, 0.3f));
    flashCurve.addKey(0.0f);
    flashCurve.CalculateGradient(false);
    flashDuration = math::RandomFloatRange(0.7f, 1.2f);
    // Counted from the end of this flash, because updateFlash sets flashTime back to 0 there.
    nextFlashTime = math::RandomFloatRange(2.0f, 7.0f);
    flashTime = 0.0f;
    thunderPending = true;
    // Shorter than the shortest flash of 0.7 seconds, so the thunder normally starts while the sky
    // is still lit.
    thunderDelay = math::RandomFloatRange(0.1f, 0.5f);
}

void Garden::updateFlash(float dt)
{
    // One clock does two jobs: between flashes it measures the wait, and during a flash its age.
    // startFlash sets it to 0, so the check that ends a flash does not trip in the same frame.
    flashTime += dt;
    if (flashTime > nextFlashTime && !flashOn && rainIntensity > kFlashIntensity)
        startFlash();
    if (flashOn && flashTime >= flashDuration) {
        flashOn = false;
        flashTime = 0.0f;
    }
    if (!thunderPending)
        return;
    // Counts down apart from the flash, so the thunder still comes if the flash has ended first.
    thunderDelay -= dt;
    if (thunderDelay < 0.0f) {
        thunderPending = false;
        sceneSounds().PlaySample("Thunder" + std::to_string(math::RandomIntRange(1, 4)), false);
    }
}

void Garden::UpdateRain(float dt)
{
    if (!rainOn) {
        // While the rain is off, a negative progress is a countdown in seconds, so dt is added
        // without rainSpeed. A progress of 0 means no rain is waiting.
        if (rainProgress < 0.0f) {
            rainProgress += dt;
            if (rainProgress >= 0.0f) {
                rainProgress = 0.0f;
                rainOn = true;
                startRainSound();
                logMessage("Garden: the waiting rain begins");
            }
        }
        return;
    }
    rainProgress += rainSpeed * dt;
    if (rainProgress >= 1.0f) {
        rainOn = false;
        // 0 rather than a negative value, so the branch above does not take the finished rain for
        // a waiting one.
        rainProgress = 0.0f;
        // Nothing of the rain is left to show or to save.
        rainIntensity = 0.0f;
        fadeRainSound(0.5f);
        flashTime = 0.0f;
        logMessage("Garden: the rain is over");
        return;
    }
    // The strength moves by 0.4 per second and stops at its target: from 0.5 to 1.0 takes 1.25
    // seconds. The min and max keep a long frame from overshooting.
    if (rainTargetStrength > rainStrength)
        rainStrength = std::min(rainStrength + kStrengthEasing * dt, rainTargetStrength);
    if (rainTargetStrength < rainStrength)
        rainStrength = std::max(rainStrength - kStrengthEasing * dt, rainTargetStrength);
    // The bell is 0 at progress 0, 0.5 at 0.25, 1 at 0.5, and falls back the same way. With
    // strength 0.8, progress 0.25 gives an intensity of 0.4. The volume and the flash below read
    // this fresh value.
    rainIntensity = std::max((0.5f - 0.5f * std::cos(2.0f * kRainPi * rainProgress)) * rainStrength, 0.0f);
    setRainVolume();
    updateFlash(dt);
}

// --- Drawing ----------------------------------------------------------------------------------------

void Garden::drawRainDarkening(float shade)
{
    if (!(shade > 0.0f))
        return;
    Render::device->EnableTexturing(false);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    // Transparency grows with the shade: at 0.5 the three alphas are 16, 55 and 80.
    const Color low = rainShadeOf(std::trunc(32.0f * shade));
    const Color middle = rainShadeOf(std::trunc(110.0f * shade));
    const Color high = rainShadeOf(std::trunc(160.0f * shade));
    // Both halves use the same middle colour where they meet at 400, so no seam shows.
    drawRainGradient(0.0f, kRainSplit, low, middle);
    drawRainGradient(kRainSplit, kRainHeight, middle, high);
    // Switched back on because the rain layers drawn next need their texture.
    Render::device->EnableTexturing(true);
}

void Garden::drawRainLayers(float layers)
{
    if (!rainTexture || !(layers > 0.0f))
        return;
    static const Color tints[kRainLayers] = {Color(255, 255, 255, 255), Color(248, 248, 255, 255),
                                             Color(232, 232, 255, 255)};
    rainTexture->Bind();
    // At least 1, since the scroll offsets are divided by these sizes below.
    const float tw = static_cast<float>(std::max(rainTexture->width, 1));
    const float th = static_cast<float>(std::max(rainTexture->height, 1));
    for (int i = 0; i < kRainLayers && static_cast<float>(i) < layers; ++i) {
        const float layer = static_cast<float>(i);
        // Far above 1: the texture wraps, so each layer scrolls on without end.
        const float sy = (800.0f - 200.0f * layer) * rainClock * (1.0f + 0.2f * std::sin(layer));
        // The factor is 100, 50 and 0 for the three layers, so the last one moves only vertically.
        const float sx = (100.0f - 50.0f * layer) * rainClock * (1.0f + 0.2f * std::sin(layer + 7.0f));
        Color tint = tints[i];
        // The whole part of layers counts the opaque layers and the rest fades in the next one. At
        // 1.5 the first has alpha 255, the second 127, and the third is not drawn.
        const float cover = layers - layer;
        tint.alpha = cover <= 0.0f ? 0 : cover >= 1.0f ? 255 : static_cast<unsigned char>(cover * 255.0f);
        Render::BeginColor(tint);
        Render::device->PushMatrix();
        Render::device->ScaleUniform(1.0f + 0.3f * layer);
        // Dividing by the texture size keeps one texel per logical unit before the layer's scale,
        // whatever size the picture has.
        Render::DrawRectUV(IRect(0, 0, static_cast<int>(kRainWidth), static_cast<int>(kRainHeight)), sx / tw,
                           (sx + kRainWidth) / tw, sy / th, (sy + kRainHeight) / th);
        Render::device->PopMatrix();
        Render::EndColor();
    }
}

void Garden::drawFlash()
{
    if (!flashOn)
        return;
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::device->EnableTexturing(false);
    const float duration = flashDuration > 0.0f ? flashDuration : 1.0f;
    // updateFlash ends the flash once flashTime reaches its duration, so the curve is read between
    // 0 and 1. The clamp holds the alpha in range if the curve swings past its keys.
    Render::BeginAlpha(std::clamp(flashCurve.getGlobalFrame(flashTime / duration), 0.0f, 1.0f));
    Render::DrawRect(IRect(0, 0, static_cast<int>(kRainWidth), static_cast<int>(kRainHeight)));
    Render::EndAlpha();
    // Texturing and alpha blending are put back, so what is drawn next does not inherit the
    // additive, untextured state.
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void Garden::DrawRain(float intensity)
{
    if (intensity == 0.0f)
        return;
    // Stretches intensity 0.3 to 1.0 onto 0 to 1. At 0.65 this gives 0.5, hence a shade of 0.25
    // and 1.5 rain layers. The flash is drawn last, so it brightens the darkened scene and the
    // rain together.
    const float a = intensity < kDarkeningIntensity ? 0.0f : (intensity - kDarkeningIntensity) / 0.7f;
    drawRainDarkening(std::clamp(a / 2.0f, 0.0f, 1.0f));
    drawRainLayers(std::min(3.0f * a, 3.0f));
    drawFlash();
}

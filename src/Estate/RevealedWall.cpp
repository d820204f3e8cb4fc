/*
 * Reveals a wall's picture sideways while a jingle and a particle effect accompany it.
 * ReadWallSettings loads the timing and the path; Reset sets up an appearance; UpdateAppearing
 * then counts down the pause, advances the progress and moves the effect, and DrawAppearing shows
 * the picture at that progress.
 */
#include "Estate/RevealedWall.h"

#include <rapidxml.hpp>

#include "Estate/DecorationEffects.h"
#include "Render/Draw2D.h"
#include "Render/Texture.h"
#include "Shell/Transitions/JingleController.h"
#include "Xml/Attributes.h"

namespace {

// The wall's reveal runs this many units of its picture per second unless "timeScale" says.
constexpr float kWallUnitsPerSecond = 200.0f;

} // namespace

RevealedWall::RevealedWall(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

void RevealedWall::ReadWallSettings(const rapidxml::xml_node<char>& settings)
{
    fromLeft = Xml::getStringAttribute(&settings, "FromLeft") == "1";
    if (Xml::hasAttribute(&settings, "buy_sound"))
        buySound = Xml::getStringAttribute(&settings, "buy_sound");
    // Nothing sounds until Reset clears this, so reading the settings does not arm the jingle.
    soundPlayed = true;
    for (const rapidxml::xml_node<char>* key = settings.first_node("Key"); key; key = key->next_sibling("Key")) {
        pathX.addKey(Xml::getFloatAttribute(key, "x"));
        pathY.addKey(Xml::getFloatAttribute(key, "y"));
    }
    // The gradients are worked out from the keys, so they come after the last one is added.
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    timeScale = Xml::getFloatAttribute(&settings, "timeScale", WidthTimeScale());
    timeScaleEff = Xml::getFloatAttribute(&settings, "timeScaleEff", 1.2f);
    pauseEff = Xml::getFloatAttribute(&settings, "pauseEff", 0.0f);
    nameEff = Xml::getStringAttribute(&settings, "nameEff", kNoEffect);
}

float RevealedWall::WidthTimeScale() const
{
    // A wall without a picture has no width to count in.
    const int width = texture ? texture->getBitmapRect().width : 0;
    // A picture 400 wide gives 0.5 per second, a reveal of two seconds.
    return width > 0 ? kWallUnitsPerSecond / static_cast<float>(width) : 1.0f;
}

void RevealedWall::DrawReveal(float edgeWidth)
{
    if (!texture)
        return;
    if (fromLeft)
        Render::DrawTextureRevealLeftToRight(texture, FPoint(0.0f, 0.0f), appearProgress, edgeWidth);
    else
        Render::DrawTextureRevealRightToLeft(texture, FPoint(0.0f, 0.0f), appearProgress, edgeWidth);
}

void RevealedWall::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    DrawReveal(30.0f);
    popPlace();
}

void RevealedWall::movePathEffect(float scaled)
{
    // Scene coordinates: the path is not offset by the wall's place.
    const float along = scaled - pauseEff;
    MoveDecorationEffect(effects, pathEffectRunning, FPoint(pathX.getGlobalFrame(along), pathY.getGlobalFrame(along)));
}

void RevealedWall::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        // The step that uses up the pause does nothing more; the reveal starts with the next one.
        appearDelay -= dt;
        return;
    }
    if (!soundPlayed && !buySound.empty()) {
        soundPlayed = true;
        StartJingle(buySound, 0.7f, 0.5f, true);
    }
    appearProgress += dt * timeScale;
    // The effect has its own clock: at a factor of 1.2 it reaches 1 and is finished when the
    // reveal is at about 0.83.
    const float scaled = appearProgress * timeScaleEff;
    if (scaled < 1.0f) {
        // The effect starts at the path's beginning and is moved in this same step.
        if (!pathEffectRunning && scaled > pauseEff && nameEff != kNoEffect) {
            pathEffectRunning = startEffectAt(nameEff, FPoint(pathX.getGlobalFrame(0.0f), pathY.getGlobalFrame(0.0f)));
        }
        if (pathEffectRunning)
            movePathEffect(scaled);
    } else {
        FinishDecorationEffect(effects, pathEffectRunning);
    }
    if (appearProgress > 1.0f) {
        appearing = false;
        appearProgress = 0.0f;
        appearDelay = 0.0f;
    }
}

void RevealedWall::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    // An effect left from an interrupted appearance must not run on into the next.
    KillDecorationEffect(effects, pathEffectRunning);
    soundPlayed = false;
}

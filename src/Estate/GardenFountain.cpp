/*
 * Assembles a fountain from separately placed pictures and animates its build, its highlight and
 * its splashes. The constructor takes the pictures and offsets from the settings file and sets
 * ready, which the drawing and pointer methods check before they use the required pictures. During
 * an appearance Update only advances the progress; DrawAppearing turns that progress into a stage
 * value k and also starts, moves and finishes the build effects. Pictures and effects share one
 * coordinate system whose origin is the fountain's position, set by pushPlace.
 */
#include "Estate/GardenFountain.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/GardenControls.h"
#include "Estate/SceneCoordinates.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/MathUtils.h"

namespace {

// The build takes four seconds of progress; k runs over six stages.
constexpr float kFountainBuildSpeed = 0.25f;
// Progress 0 to 1 becomes k from 0 to 6, so at 0.25 per second one stage lasts about 0.67 s.
constexpr float kFountainStages = 6.0f;
// How far from the pointer the water probes lie.
constexpr int kFountainWaterProbe = 5;

FPoint fountainPoint(const IPoint& p) { return FPoint(static_cast<float>(p.x), static_cast<float>(p.y)); }

void drawFountainPicture(Render::Texture* picture, const IPoint& at)
{
    if (picture)
        picture->DrawAtPoint(at);
}

} // namespace

GardenFountain::GardenFountain(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    // This has to come first, since it sets the texID by which the settings entry is found below.
    ReadWaterDecorationHeader(*this, node, true);
    // The document is local and the entry points into it, so everything needed later is copied
    // into fields before the constructor ends.
    Xml::ReadOnlyDocument controls;
    if (!controls.load(kGardenControlsFile)) {
        logOnce("Fountain \"" + name + "\": \"" + kGardenControlsFile + "\" could not be read; it shows nothing");
        return;
    }
    const rapidxml::xml_node<char>* entry = FindGardenControl(controls, "Fountains", texID);
    if (!entry) {
        logOnce("Fountain \"" + name + "\": no \"Fountains\" entry with texID \"" + texID + "\"; it shows nothing");
    } else {
        backTexture = ControlTexture(*entry, "texBack");
        backWaterTexture = ControlTexture(*entry, "texBackWater");
        bottomTexture = ControlTexture(*entry, "texBottom");
        statueTexture = ControlTexture(*entry, "texStatue");
        topWaterTexture = ControlTexture(*entry, "texTopWater");
        shadeTexture = ControlTexture(*entry, "texShade");
        waterTexture = ControlTexture(*entry, "texWater");
        posWater = IPoint(entry->first_node("posWater"));
        posTopWater = IPoint(entry->first_node("posTopWater"));
        posStatue = IPoint(entry->first_node("posStatue"));
        posBack = IPoint(entry->first_node("posBack"));
        posShade = IPoint(entry->first_node("posShade"));
        waterHeight = Xml::getFloatAttribute(entry, "h", 0.0f);
        // The helpers of DrawAppearing use these six pictures without a null check and rely on
        // this flag. The water picture is left out because it is optional, so each use of it has
        // its own test.
        ready = backTexture && backWaterTexture && bottomTexture && statueTexture && topWaterTexture && shadeTexture;
        if (!ready)
            logOnce("Fountain \"" + name + "\": its \"Fountains\" entry \"" + texID +
                    "\" lacks a picture (texBack, texBackWater, texBottom, texStatue, texTopWater, texShade); "
                    "it shows nothing");
    }
    // Read also when the entry is absent or incomplete, because WriteXml writes both values back.
    effName = Xml::getStringAttribute(&node, "effName");
    effPos = IPoint(node.first_node("effPos"));
    // The idle effect runs from the start; an inert fountain shows none.
    if (ready)
        startIdleEffect();
}

GardenFountain::~GardenFountain() = default;

void GardenFountain::startIdleEffect()
{
    // The check for a running effect lets DrawAppearing ask for it on every frame of a stage
    // without starting a second one.
    if (idleEffect || effName.empty() || !ready)
        return;
    idleEffect = StartDecorationEffect(effects, unknownEffects, effName, fountainPoint(effPos));
}

// --- Time ----------------------------------------------------------------------------------------------

void GardenFountain::Update(float dt)
{
    time += dt;
    if (appearing) {
        // Holding the clock at 0 during the build makes the blinking phase start from the end of
        // the appearance.
        time = 0.0f;
        UpdateAppearing(dt);
    }
}

void GardenFountain::UpdateAppearing(float dt) { StepAppearance(dt, kFountainBuildSpeed); }

void GardenFountain::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    FinishDecorationEffect(effects, idleEffect);
    FinishDecorationEffect(effects, bottomBuildEffect);
    FinishDecorationEffect(effects, statueBuildEffect);
}

// --- Drawing -------------------------------------------------------------------------------------------

void GardenFountain::pushPlace() const
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void GardenFountain::drawBody()
{
    // The order is back to front, and DrawAppearing keeps the same order so that the layers do not
    // change places when the build ends. Both water pictures use posWater.
    drawFountainPicture(backTexture, posBack);
    drawFountainPicture(backWaterTexture, posWater);
    drawFountainPicture(statueTexture, posStatue);
    drawFountainPicture(waterTexture, posWater);
    drawFountainPicture(topWaterTexture, posTopWater);
    drawFountainPicture(bottomTexture, IPoint(0, 0));
}

void GardenFountain::Draw()
{
    if (!ready)
        return;
    if (appearing) {
        DrawAppearing();
        return;
    }
    pushPlace();
    drawFountainPicture(shadeTexture, posShade);
    drawBody();
    // Drawn before the matrix is popped, so effect positions are relative to the fountain.
    effects.Draw();
    Render::device->PopMatrix();
}

// The picture first fades in while held waterHeight away from its place, then slides home fully
// opaque. With from 5, fadeSpan 0.2 and slideSpan 0.8, k = 5.1 gives alpha 0.5 at the full offset,
// k = 5.6 gives alpha 1 at half the offset, and k = 6 puts it in place.
void GardenFountain::drawSettlingWater(Render::Texture* picture, float k, float from, float fadeSpan, float slideSpan)
{
    float a = 1.0f;
    float v = waterHeight;
    if (k < from + fadeSpan)
        a = lerp(0.0f, 1.0f, (k - from) / fadeSpan);
    else
        v = lerp(waterHeight, 0.0f, (k - from - fadeSpan) / slideSpan);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(0.0f, v, 0.0f));
    Render::BeginAlpha(a);
    picture->DrawAtPoint(posWater);
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void GardenFountain::drawBuildingBack(float k)
{
    // The first stage uses k directly as the revealed share of the picture.
    if (k < 1.0f) {
        Render::DrawTextureRevealLeftToRight(backTexture, fountainPoint(posBack), k, 30.0f);
        if (!bottomBuildEffect) {
            bottomBuildEffect = StartDecorationEffect(effects, unknownEffects, "BuildFontanBottom", FPoint(20.0f, 50.0f));
        } else {
            // The effect follows the revealed edge and ends 10 units past the picture: for a width
            // of 200 and posBack.x 0, k = 0.5 puts it at 115.
            const float along = lerp(20.0f, static_cast<float>(backTexture->width) + 10.0f, k) + static_cast<float>(posBack.x);
            MoveDecorationEffect(effects, bottomBuildEffect, FPoint(along, 50.0f));
        }
        return;
    }
    FinishDecorationEffect(effects, bottomBuildEffect);
    backTexture->DrawAtPoint(posBack);
}

void GardenFountain::drawBuildingStatue(float k)
{
    // The statue's reveal straddles the first two stages, so k - 0.5 runs from 0 to 1 and the
    // statue starts to rise while the back is still being revealed.
    if (k > 0.5f && k < 1.5f) {
        Render::DrawTextureRevealBottomToTop(statueTexture, fountainPoint(posStatue), k - 0.5f, 20.0f);
        if (!statueBuildEffect) {
            const FPoint start(static_cast<float>(statueTexture->width / 2 + posStatue.x), static_cast<float>(posStatue.y) + 15.0f);
            statueBuildEffect = StartDecorationEffect(effects, unknownEffects, "BuildFontanStatue", start);
        } else {
            // The effect climbs from 15 units above the statue's base to 5 above its top; y grows
            // upwards here. A height of 100 with posStatue.y 0 gives 60 at k = 1.
            const float up = lerp(15.0f, static_cast<float>(statueTexture->height) + 5.0f, k - 0.5f) + static_cast<float>(posStatue.y);
            MoveDecorationEffect(effects, statueBuildEffect,
                                 FPoint(static_cast<float>(statueTexture->width / 2 + posStatue.x), up));
        }
        return;
    }
    // Reached before the reveal as well as after it, so it also runs when no statue effect has
    // been started.
    FinishDecorationEffect(effects, statueBuildEffect);
    if (k > 1.5f)
        statueTexture->DrawAtPoint(posStatue);
}

void GardenFountain::drawBuildingTopWater(float k)
{
    if (k > 2.0f && k < 3.0f) {
        // Requested on each frame of this stage; startIdleEffect ignores the repeats.
        startIdleEffect();
        Render::DrawTextureRevealTopToBottom(topWaterTexture, fountainPoint(posTopWater), (k - 2.0f) / 3.0f, 10.0f);
    } else if (k > 3.0f) {
        if (waterTexture)
            drawSettlingWater(waterTexture, k, 3.0f, 0.2f, 0.8f);
        topWaterTexture->DrawAtPoint(posTopWater);
    }
}

void GardenFountain::DrawAppearing()
{
    if (!ready)
        return;
    const float k = kFountainStages * appearProgress;
    pushPlace();
    // The shade waits for the second stage, where 2 - k falls from 1 to 0 as k rises.
    if (k > 1.0f && k < 2.0f)
        Render::DrawTextureRevealRightToLeft(shadeTexture, fountainPoint(posShade), 2.0f - k, 20.0f);
    else if (k > 2.0f)
        shadeTexture->DrawAtPoint(posShade);
    drawBuildingBack(k);
    if (k > 5.0f)
        drawSettlingWater(backWaterTexture, k, 5.0f, 0.2f, 0.8f);
    drawBuildingStatue(k);
    drawBuildingTopWater(k);
    // The bottom picture is revealed together with the back but drawn last, so it covers the lower
    // parts of the other layers.
    if (k < 1.0f)
        Render::DrawTextureRevealLeftToRight(bottomTexture, FPoint(0.0f, 0.0f), k, 30.0f);
    else
        bottomTexture->DrawAtPoint(IPoint(0, 0));
    effects.Draw();
    Render::device->PopMatrix();
}

void GardenFountain::DrawHighlighted(float sceneTime)
{
    if (!ready)
        return;
    // Body and aura pulse in opposite phase, about once in 0.9 s. At time 0 the cosine is 1,
    // giving the body alpha 0.1 and the aura 0; half a period later the body is at 0 and the aura
    // at 0.8.
    const float c = std::cos(7.0f * sceneTime);
    pushPlace();
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::BeginAlpha(std::clamp(0.05f + 0.05f * c, 0.0f, 1.0f));
    drawBody();
    Render::EndAlpha();
    if (auraTexture) {
        Render::BeginAlpha(std::clamp(0.4f - 0.4f * c, 0.0f, 1.0f));
        auraTexture->DrawAtPoint(posAura);
        Render::EndAlpha();
    }
    // Alpha blending is set outright and not restored from a saved mode, so this method leaves
    // BLEND_ALPHA behind whatever was set before.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenFountain::DrawBlinking()
{
    if (!ready)
        return;
    pushPlace();
    Render::BeginColor(blinkingColour(time));
    drawBody();
    Render::EndColor();
    Render::device->PopMatrix();
}

// --- The pointer ---------------------------------------------------------------------------------------

void GardenFountain::MouseMove(const IPoint& pos)
{
    // An inert fountain is never hovered: it would take the press and do nothing with it.
    if (!ready) {
        underMouse = activeUnderMouse = false;
        return;
    }
    if (auraTexture) {
        const IPoint local = PictureLocal(*this, posAura, pos);
        underMouse = local.x > 0 && local.x < auraTexture->width && local.y > 0 && local.y < auraTexture->height &&
                     auraTexture->hitTest(local);
    }
    if (waterTexture)
        underMouse = activeUnderMouse = waterTexture->hitTest(PictureLocal(*this, posWater, pos));
}

bool GardenFountain::MouseDown(const IPoint& pos)
{
    if (!ready || !underMouse || appearing)
        return false;
    // One local point serves both water pictures because both are drawn at posWater. The back
    // water needs only the point itself to be opaque, whereas the front water needs all four
    // probes.
    const IPoint d = PictureLocal(*this, posWater, pos);
    const bool onWater = waterTexture && OpaqueAround(*waterTexture, d, kFountainWaterProbe);
    if (!onWater && !backWaterTexture->hitTest(d))
        return false;
    // The scene point is made relative to the fountain because Draw paints the effects inside the
    // fountain's matrix.
    splashEffect = StartDecorationEffect(effects, unknownEffects, "ClickOnWater", FPoint(pos.x - x, pos.y - y));
    return true;
}

IRect GardenFountain::GetRect()
{
    // Without a statue picture the rectangle has zero size.
    return IRect(truncatedCoordinate(x), truncatedCoordinate(y), statueTexture ? statueTexture->width : 0,
                 statueTexture ? statueTexture->height : 0);
}

void GardenFountain::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Fountain");
    element->SetAttribute("effName", effName);
    WriteOffsetXml(*element, "effPos", effPos);
    WriteAuraXml(*this, element);
    // A fountain named apart from its settings entry would lose them on reload without it.
    if (texID != name)
        element->SetAttribute("texID", texID);
}

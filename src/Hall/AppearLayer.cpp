/*
 * Plays one layer of an appearing object, made of a picture, a particle effect or both. Load reads
 * its settings and leaves it idle, Restart arms it, and Update then takes it through waiting,
 * running, holding with a fade, and back to idle, while Draw paints what the state calls for. The
 * shared progress value counts seconds during the wait and then runs from 0 to 1, steering the
 * path, the scale and the reveal. The effect lives in the layer's own container or in the outer
 * one given to Load, so its pointer is checked before use.
 */
#include "Hall/AppearLayer.h"

#include <rapidxml.hpp>

#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

namespace {

// Indexed by the layer kind from kAlpha to kFromBottom, so the order here must match those
// constants.
const char* const kLayerKindNames[] = {"Alpha", "NotAlpha", "FromLeft", "FromRight", "FromTop", "FromBottom"};

FPoint layerPointOf(const rapidxml::xml_node<char>& element)
{
    return FPoint(Xml::getFloatAttribute(&element, "x"), Xml::getFloatAttribute(&element, "y"));
}

FPoint layerPointPlus(const FPoint& a, const IPoint& b)
{
    return FPoint(a.x + static_cast<float>(b.x), a.y + static_cast<float>(b.y));
}

} // namespace

int AppearLayer::KindOf(const std::string& value)
{
    for (int k = kAlpha; k <= kFromBottom; ++k)
        if (value == kLayerKindNames[k])
            return k;
    // Load reports an unknown name and falls back to kAlpha.
    return -1;
}

void AppearLayer::Load(const rapidxml::xml_node<char>& element, EffectsContainer* outer, const IPoint& centre,
                       const std::string& owner)
{
    const std::string textureName = Xml::getStringAttribute(&element, "texName");
    texture = textureName.empty() ? nullptr : getSceneTexture(textureName);
    effectName = Xml::getStringAttribute(&element, "effName");
    killEffect = Xml::getStringAttribute(&element, "killEffect") == "true";
    pause = Xml::getFloatAttribute(&element, "pause");
    speed = Xml::getFloatAttribute(&element, "timeScale");
    const std::string kindName = Xml::getStringAttribute(&element, "stateAppear");
    kind = KindOf(kindName);
    if (kind < 0) {
        ReportAssertionFailure("TarnelAppearObject", "No such stateAppear for trophy: " + kindName, "TarnelAppearObject",
                               __LINE__);
        kind = kAlpha;
    }
    const rapidxml::xml_node<char>* positionElement = element.first_node("Pos");
    if (!positionElement)
        logError("AppearObject_Settings.xml: a layer of \"" + owner + "\" has no \"Pos\"; it is placed at (0, 0)");
    position = positionElement ? layerPointOf(*positionElement) : FPoint(0.0f, 0.0f);
    positionSpline.Clear();
    for (const rapidxml::xml_node<char>* key = element.first_node("PosSpline"); key; key = key->next_sibling("PosSpline"))
        positionSpline.addKey(layerPointOf(*key));
    // Remembered as a flag: without keys the layer stays at its "Pos" and the spline is not read.
    hasPositionSpline = !positionSpline.getKeys().empty();
    if (hasPositionSpline)
        positionSpline.CalculateGradient(false);
    scaleSpline.Clear();
    pivot = IPoint();
    // Scale keys are read only together with a "CenterPos", the point the picture grows around;
    // without it a "ScaleSpline" has no effect.
    if (const rapidxml::xml_node<char>* pivotElement = element.first_node("CenterPos")) {
        pivot = IPoint(pivotElement);
        if (const rapidxml::xml_node<char>* keys = element.first_node("ScaleSpline"))
            for (const rapidxml::xml_node<char>* key = keys->first_node("Key"); key; key = key->next_sibling("Key"))
                scaleSpline.addKey(Xml::getFloatAttribute(key, "key"));
        if (scaleSpline.getKeys().empty())
            logError("AppearObject_Settings.xml: a layer of \"" + owner +
                     "\" has a \"CenterPos\" but no \"ScaleSpline\" keys; it keeps its size");
        else
            scaleSpline.CalculateGradient(false);
    }
    out = Xml::getStringAttribute(&element, "out") == "true";
    alpha = 1.0f;
    time = 0.0f;
    lifeTime = Xml::getFloatAttribute(&element, "LifeTime", kDefaultLifeTime);
    // Nothing is drawn or updated until Restart is called.
    state = kIdle;
    outerEffects = outer;
    objectCentre = centre;
}

void AppearLayer::Restart()
{
    progress = 0.0f;
    time = 0.0f;
    state = kWaiting;
    alpha = 1.0f;
    // Empties only the layer's own container. An effect placed in the outer one is forgotten here,
    // not stopped.
    effects.KillAll();
    effect = nullptr;
}

ParticleEffect* AppearLayer::liveEffect()
{
    if (!effect)
        return nullptr;
    // The container may have dropped the effect since the last frame. The pointer is cleared then,
    // so no caller touches an effect that is gone.
    const EffectsContainer* holder = out ? outerEffects : &effects;
    if (!holder || !holder->IsAlive(effect))
        effect = nullptr;
    return effect;
}

// An effect in the outer container is not drawn under the matrix set up in Draw, so position,
// pivot and object centre are added by hand. For the layer's own effects the offset is 0.
FPoint AppearLayer::outerOffset() const { return layerPointPlus(layerPointPlus(position, pivot), objectCentre); }

void AppearLayer::startRun()
{
    // Back to 0 because progress held the waiting seconds until now.
    progress = 0.0f;
    state = kRunning;
    if (effectName.empty())
        return;
    const FPoint start = hasPositionSpline ? positionSpline.getGlobalFrame(0.0f) : FPoint(0.0f, 0.0f);
    EffectsContainer* holder = out ? outerEffects : &effects;
    if (!holder)
        return;
    effect = holder->AddEffect(effectName);
    if (!effect)
        return;
    const FPoint offset = out ? outerOffset() : FPoint(0.0f, 0.0f);
    effect->SetPosition(FPoint(start.x + offset.x, start.y + offset.y));
    effect->Reset();
}

void AppearLayer::run(float dt)
{
    // The clock starts with the run, not with the wait, so LifeTime includes the run. At speed 0.5
    // the run takes 2 seconds, and a LifeTime of 5 leaves 3 seconds before the fade.
    time += dt;
    progress += dt * speed;
    if (progress > 1.0f) {
        // Held at exactly 1, so the last step below lands on the end of the path.
        progress = 1.0f;
        alpha = 1.0f;
        state = kHolding;
        if (killEffect && liveEffect()) {
            effect->Finish();
            effect = nullptr;
        }
    }
    if (!hasPositionSpline)
        return;
    const FPoint along = positionSpline.getGlobalFrame(progress);
    // A live effect takes the movement and the picture stays put; otherwise the picture itself
    // follows the path. An effect finished just above no longer counts as live.
    if (ParticleEffect* current = liveEffect()) {
        const FPoint offset = out ? outerOffset() : FPoint(0.0f, 0.0f);
        current->SetPosition(FPoint(along.x + offset.x, along.y + offset.y));
    } else if (texture) {
        position = along;
    }
}

void AppearLayer::hold(float dt)
{
    time += dt;
    // Compared, not divided: a life time of 0 fades out at once instead of dividing by zero.
    if (time < lifeTime) {
        alpha = 1.0f;
        return;
    }
    // The fade takes one second: with a LifeTime of 5, the alpha at 5.25 seconds is 0.75. From 6
    // seconds on the layer is idle.
    const float past = time - lifeTime;
    if (past < 1.0f)
        alpha = 1.0f - past;
    else
        state = kIdle;
}

void AppearLayer::Update(float dt)
{
    switch (state) {
    case kWaiting:
        // Here progress is the time waited in seconds, compared with pause; startRun resets it.
        progress += dt;
        if (progress >= pause)
            startRun();
        break;
    case kRunning:
        run(dt);
        break;
    case kHolding:
        hold(dt);
        break;
    default:
        break;
    }
}

float AppearLayer::scaleNow() const
{
    // Without keys the layer keeps its size (a spline without keys would give 0).
    return scaleSpline.getKeys().empty() ? 1.0f : scaleSpline.getGlobalFrame(progress);
}

void AppearLayer::drawPicture()
{
    const FPoint origin(0.0f, 0.0f);
    // Once the run is over every kind is drawn whole, with the alpha that hold works out. The
    // picture is drawn at (0, 0) because Draw has already moved the matrix.
    if (state == kHolding) {
        Render::BeginAlpha(alpha);
        texture->DrawAtPoint(IPoint());
        Render::EndAlpha();
        return;
    }
    if (state != kRunning)
        return;
    switch (kind) {
    case kNotAlpha:
        texture->DrawAtPoint(IPoint());
        break;
    case kFromLeft:
        Render::DrawTextureRevealLeftToRight(texture, origin, progress, kRevealEdge);
        break;
    case kFromRight:
        Render::DrawTextureRevealRightToLeft(texture, origin, progress, kRevealEdge);
        break;
    case kFromTop:
        Render::DrawTextureRevealTopToBottom(texture, origin, progress, kRevealEdge);
        break;
    case kFromBottom:
        Render::DrawTextureRevealBottomToTop(texture, origin, progress, kRevealEdge);
        break;
    default:
        // kAlpha uses progress as its opacity, so the picture is fully visible just as the run
        // ends.
        Render::BeginAlpha(progress);
        texture->DrawAtPoint(IPoint());
        Render::EndAlpha();
        break;
    }
}

void AppearLayer::Draw()
{
    if (state == kIdle)
        return;
    Render::device->PushMatrix();
    // Moves to the pivot, scales, and moves back, so the pivot stays in place. With position (100,
    // 50), pivot (20, 10) and scale 2, the pivot stays at (120, 60) and the picture's origin lands
    // at (80, 40). A pivot of (0, 0) skips the scaling altogether.
    const FPoint place = layerPointPlus(position, pivot);
    Render::device->Translate(math::Vector3(place.x, place.y, 0.0f));
    if (pivot.x != 0 || pivot.y != 0) {
        Render::device->ScaleUniform(scaleNow());
        Render::device->Translate(math::Vector3(static_cast<float>(-pivot.x), static_cast<float>(-pivot.y), 0.0f));
    }
    if (texture)
        drawPicture();
    // Drawn before the matrix is restored, so the layer's own effects move and scale with the
    // picture.
    effects.Draw();
    Render::device->PopMatrix();
}

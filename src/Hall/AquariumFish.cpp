/*
 * Builds a fish from its XML element, moves it round a closed curve, draws it and writes the
 * element back. fishState steers it: Update and Draw do nothing while it is kHidden, and Reset is
 * what brings a fish out of that state. pathPhase links the two: Update advances it by the
 * drifting speed and takes the wag from it, and Draw turns its fraction into place and heading.
 */
#include "Hall/AquariumFish.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

float fishRandom(float a, float b) { return a + static_cast<float>(math::rand()) / 32768.0f * (b - a); }

// A copy of the library's effect at a place in the fish's frame; null for an unknown name.
std::unique_ptr<ParticleEffect> fishEffect(const std::string& name, const FPoint& at)
{
    const ParticleEffect* source = name.empty() ? nullptr : EffectsLibrary::GetEffect(name);
    if (!source)
        return nullptr;
    // A copy of its own, so that the fish can move, run and reset the effect without touching the
    // library's.
    auto made = std::make_unique<ParticleEffect>(*source);
    made->name = name;
    made->SetPosition(at);
    made->Reset();
    return made;
}

float fractionOf(float value) { return value - std::floor(value); }

} // namespace

AquariumFish::AquariumFish(const rapidxml::xml_node<char>& element)
    : texID(Xml::getStringAttribute(&element, "texID")), texture(getSceneTexture(texID))
{
    if (texture) {
        width = texture->getTextureRect().width;
        height = texture->getTextureRect().height;
    }
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (texture)
        texture->scaleUVRect(uv, uv);
    // Centred on the origin, so that Draw's turn and mirroring happen about the fish's middle.
    // Without a texture the size is 0 by 0.
    grid.setRectF(IRect(-width / 2, -height / 2, width, height), uv);
    for (const rapidxml::xml_node<char>* key = element.first_node("path"); key; key = key->next_sibling("path")) {
        const float t = Xml::getFloatAttribute(key, "t");
        pathX.addKey(t, Xml::getFloatAttribute(key, "x"));
        pathY.addKey(t, Xml::getFloatAttribute(key, "y"));
    }
    if (pathX.size() > 0) {
        pathX.CalculateGradient(true);
        pathY.CalculateGradient(true);
    }
    if (Xml::hasAttribute(&element, "effect")) {
        effectName = Xml::getStringAttribute(&element, "effect");
        effectAName = Xml::getStringAttribute(&element, "effectA");
        trigger = Xml::getStringAttribute(&element, "trigger");
        effect = fishEffect(effectName, FPoint(static_cast<float>(width) / 2.0f, 0.0f));
        effectA = fishEffect(effectAName, FPoint(static_cast<float>(width), -3.0f));
        fishState = kHidden;
    }
    pathPhase = fishRandom(0.0f, 1.0f);
    speed = fishRandom(0.02f, 0.04f);
    targetSpeed = fishRandom(0.02f, 0.04f);
    retargetTimer = fishRandom(5.0f, 10.0f);
}

AquariumFish::~AquariumFish() = default;

bool AquariumFish::triggerShown() const { return !gameInfo.HistoryWasNotShow(trigger); }

void AquariumFish::Update(float dt)
{
    if (fishState == kHidden)
        return;
    if (effect)
        effect->Update(dt);
    if (fishState == kAppearing) {
        if (effectA)
            effectA->Update(dt);
        // Set back to the middle on each step, so the fish stays there until it has appeared; the
        // tail holds still too, because its wag depends on the phase.
        pathPhase = 0.5f;
        // Reset starts this at -2.5: it passes 0 after 2.5 s and reaches 1 after 3.5 s, and Draw
        // clamps it to get the fade.
        appearTimer += dt;
        // Without its effect the appearance ends with the fade.
        if (effectA ? effectA->finished : appearTimer >= 1.0f)
            fishState = kSwimmingAfterAppearing;
    }
    fishAlpha = std::min(fishAlpha + dt, 1.0f);
    retargetTimer -= dt;
    // A faster fish wags faster: at speed 0.03 the angle grows by 7.5 radians a second. The phase
    // is left unwrapped here because 250 is no whole number of turns, so a wrap would make the
    // tail jump.
    const float tail = std::sin(250.0f * pathPhase);
    grid.setVertexOffset(0, 0, 0.0f, tail, Render::DistortionGrid::FROM_REST);
    grid.setVertexOffset(0, 1, 0.0f, tail, Render::DistortionGrid::FROM_REST);
    if (retargetTimer < 0.0f) {
        targetSpeed = fishRandom(0.02f, 0.04f);
        retargetTimer = fishRandom(5.0f, 10.0f);
    }
    const float step = dt * speed;
    pathPhase += step;
    // Eases towards the target by the relative gap: from 0.02 to a target of 0.04 it starts at
    // 0.02 * 0.5 = 0.01 a second. Targets are at least 0.02, so the division is sound.
    speed += step * (targetSpeed - speed) / targetSpeed;
}

void AquariumFish::Draw()
{
    if (fishState == kHidden || pathX.size() == 0)
        return;
    const float p = fractionOf(pathPhase);
    // The heading comes from a point 5 % further on, wrapped at the end: from 0.97 it looks at
    // 0.02.
    float q = p + 0.05f;
    if (q > 1.0f)
        q -= 1.0f;
    const float px = pathX.getValue(p), py = pathY.getValue(p);
    const float dx = pathX.getValue(q) - px, dy = pathY.getValue(q) - py;
    // A look-ahead that does not move keeps the fish level (no angle from 0 / 0).
    const float degrees = dx == 0.0f ? 0.0f : std::atan(dy / dx) * 57.29578f;
    // Below one unit of sideways look-ahead both width and opacity shrink, so the mirroring for a
    // leftward fish happens at zero width and is not seen as a jump.
    const float narrow = std::min(std::fabs(dx), 1.0f);
    const float fade = fishState == kAppearing ? std::clamp(appearTimer, 0.0f, 1.0f) : 1.0f;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(px, py, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), std::clamp(degrees, -30.0f, 30.0f));
    Render::BeginAlpha(fishAlpha * narrow * fade);
    Render::device->Scale(dx < 0.0f ? -narrow : narrow, 1.0f, 1.0f);
    if (texture) {
        texture->Bind();
        grid.Draw();
    }
    if (effect)
        effect->Draw();
    Render::EndAlpha();
    // Drawn after EndAlpha, so the fish's own fade does not dim it, but still in the fish's frame.
    if (fishState == kAppearing && effectA)
        effectA->Draw();
    Render::device->PopMatrix();
}

void AquariumFish::Reset(bool appear)
{
    if (appear) {
        if (fishState != kHidden || !triggerShown())
            return;
        appearTimer = -2.5f;
        fishState = kAppearing;
        if (effectA)
            effectA->Reset();
        fishAlpha = 0.0f;
        pathPhase = 0.5f;
        sceneSounds().PlaySample("BuyGoldFish", false);
        return;
    }
    // kSwimming belongs to fish without an "effect" and is left alone. For the others this also
    // cuts short an appearance under way.
    if (fishState != kSwimming) {
        fishState = triggerShown() ? kSwimmingAfterAppearing : kHidden;
        fishAlpha = 1.0f;
    }
}

void AquariumFish::WriteXml(TiXmlElement* element) const
{
    element->SetAttribute("texID", texID);
    if (!effectName.empty()) {
        element->SetAttribute("effect", effectName);
        element->SetAttribute("effectA", effectAName);
        element->SetAttribute("trigger", trigger);
    }
    // The constructor adds x and y keys in pairs with the same time, so one index serves both
    // lists.
    const auto& xs = pathX.getKeys();
    const auto& ys = pathY.getKeys();
    // The closing key the curve added is not written: it is made again on reading.
    const std::size_t written = xs.empty() ? 0 : xs.size() - 1;
    for (std::size_t i = 0; i < written && i < ys.size(); ++i) {
        TiXmlElement key("path");
        key.SetAttribute("t", FloatToString(xs[i].time));
        key.SetAttribute("x", FloatToString(xs[i].valueCopy));
        key.SetAttribute("y", FloatToString(ys[i].valueCopy));
        element->InsertEndChild(key);
    }
}

/*
 * Covers a newly bought lawn with leaves and fades the grass in as they land. Reset scatters
 * leaves over the opaque pixels and fixes each one's delay, speed and curves; UpdateAppearing then
 * only advances their progress and drops those that have arrived. DrawAppearing samples the curves
 * at that progress and draws the grass at the share of leaves landed. That share is measured
 * against leafCount, so the list and the count have to be renewed together, as GenerateLeaves
 * does.
 */
#include "Estate/GardenGazone.h"

#include <algorithm>
#include <cmath>

#include "Estate/DecorationXml.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

// Tries per unit of lawn area.
constexpr float kLeafTriesPerUnit = 0.013f;

// r: one draw in [0, 1).
float lawnDraw() { return math::RandomFloat(1.0f); }

// The gradients depend on neighbouring keys, so they are worked out once, after the last key is
// in.
void addKeys(SplinePath<float>& path, std::initializer_list<float> values)
{
    for (const float value : values)
        path.addKey(value);
    path.CalculateGradient(false);
}

} // namespace

GardenGazone::GardenGazone(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

// Delay is 0 to 0.6 s and speed 0.5 to 1.3 a second, so a flight lasts about 0.8 to 2 s and the
// last leaf lands within roughly 2.6 s of the pause.
GazoneLeaf GardenGazone::makeLeaf(Render::Texture* leafTexture, int px, int py) const
{
    GazoneLeaf leaf;
    leaf.texture = leafTexture;
    leaf.delay = lawnDraw() * 0.6f;
    leaf.progress = 0.0f;
    leaf.speed = lawnDraw() * 0.8f + 0.5f;
    leaf.colour = Color(255, 255, 255, 255);
    leaf.scale = lawnDraw() * 0.2f + 0.2f;
    const float fx = static_cast<float>(px);
    const float fy = static_cast<float>(py);
    const float startX = fx + (lawnDraw() * 120.0f - 60.0f);
    addKeys(leaf.pathX, {startX, fx, fx});
    const float startY = fy + (lawnDraw() * 120.0f - 60.0f);
    // The middle key lies 10 units beyond the target in y, which gives the overshoot before the
    // leaf settles.
    addKeys(leaf.pathY, {startY, fy + 10.0f, fy});
    addKeys(leaf.alphaCurve, {0.0f, 255.0f, 255.0f, 255.0f, 255.0f});
    const float fromAngle = lawnDraw() * 720.0f - 360.0f;
    const float toAngle = lawnDraw() * 720.0f - 360.0f;
    addKeys(leaf.angleCurve, {fromAngle, toAngle});
    return leaf;
}

// A 400 by 200 picture gives about 1040 tries. A try that hits a transparent pixel is dropped, not
// repeated, so leafCount is taken from the list afterwards.
void GardenGazone::GenerateLeaves()
{
    leaves.clear();
    const IRect size = texture ? texture->getBitmapRect() : IRect();
    const float w = static_cast<float>(std::max(size.width, 0));
    const float h = static_cast<float>(std::max(size.height, 0));
    const long tries = static_cast<long>(w * h * kLeafTriesPerUnit);
    Render::Texture* leafTexture = tries > 0 ? getSceneTexture("#Listik") : nullptr;
    for (long i = 0; i < tries; ++i) {
        // The draw stays below 1, so truncation keeps the spot inside the picture: 0 to w - 1.
        const int px = static_cast<int>(lawnDraw() * w);
        const int py = static_cast<int>(lawnDraw() * h);
        if (!texture->isTransparentAt(px, py))
            leaves.push_back(makeLeaf(leafTexture, px, py));
    }
    leafCount = static_cast<int>(leaves.size());
}

void GardenGazone::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    coverage = 0.0f;
    GenerateLeaves();
}

void GardenGazone::UpdateAppearing(float dt)
{
    // The update that uses up the pause moves no leaf; what is left of its dt is dropped. A leaf's
    // own delay works the same way.
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        return;
    }
    for (GazoneLeaf& leaf : leaves) {
        if (leaf.delay > 0.0f)
            leaf.delay -= dt;
        else
            leaf.progress = std::min(1.0f, leaf.progress + dt * leaf.speed);
    }
    const auto landed = std::remove_if(leaves.begin(), leaves.end(),
                                       [](const GazoneLeaf& leaf) { return leaf.progress >= 1.0f; });
    if (landed != leaves.end()) {
        leaves.erase(landed, leaves.end());
        // With 200 leaves at the start and 50 still flying, coverage is 1 - 50 / 200 = 0.75. The
        // lower bound of 1 keeps the divisor from being 0.
        coverage = 1.0f - static_cast<float>(leaves.size()) / static_cast<float>(std::max(leafCount, 1));
    }
    if (leaves.empty()) {
        appearDelay = 0.0f;
        appearing = false;
    }
}

void GardenGazone::drawLeaf(const GazoneLeaf& leaf) const
{
    const float curveAlpha = leaf.alphaCurve.getGlobalFrame(leaf.progress);
    // A spline can run past its keys, so the value is limited before the conversion to int and
    // again to a byte: 260 becomes 256, then 255. NaN is caught first because it has no int value.
    const int alphaByte = std::isnan(curveAlpha) ? 0 : std::clamp(static_cast<int>(std::clamp(curveAlpha, -1.0f, 256.0f)), 0, 255);
    Color colour = leaf.colour;
    colour.alpha = static_cast<unsigned char>(alphaByte);
    // The leaf's picture turned by its angle about its corner, scaled, and moved to its place on
    // the path: the corners are worked out here, so that thousands of leaves go to the device as
    // one run of quads of the same picture instead of a transform each.
    const float radians = leaf.angleCurve.getGlobalFrame(leaf.progress) * 0.017453292f;
    // Cosine and sine already carry the scale, so corner() turns and scales in one step.
    const float c = std::cos(radians) * leaf.scale;
    const float s = std::sin(radians) * leaf.scale;
    const float w = static_cast<float>(leaf.texture->getBitmapRect().width);
    const float h = static_cast<float>(leaf.texture->getBitmapRect().height);
    const float px = leaf.pathX.getGlobalFrame(leaf.progress);
    const float py = leaf.pathY.getGlobalFrame(leaf.progress);
    const auto corner = [&](float cx, float cy) { return math::Vector3(px + cx * c - cy * s, py + cx * s + cy * c, 0.0f); };
    Render::DrawQuadColored(corner(0.0f, 0.0f), corner(w, 0.0f), corner(0.0f, h), corner(w, h), colour, colour, colour,
                            colour, 0.0f, leaf.texture->uScale, 0.0f, leaf.texture->vScale);
}

void GardenGazone::DrawAppearing()
{
    pushPlace();
    if (texture) {
        Render::BeginAlpha(coverage);
        drawPicture(texture, IPoint());
        // The grass's alpha ends here, so coverage does not dim the leaves, which have their own.
        Render::EndAlpha();
    }
    const Render::Texture* bound = nullptr;
    for (const GazoneLeaf& leaf : leaves) {
        if (!leaf.texture)
            continue;
        // Binding only on a change lets leaves that share a picture follow each other without a
        // new bind.
        if (leaf.texture != bound) {
            leaf.texture->Bind();
            bound = leaf.texture;
        }
        drawLeaf(leaf);
    }
    popPlace();
}

void GardenGazone::DrawHighlighted(float sceneTime)
{
    pushPlace();
    // The two pulses are opposed: when the cosine is 1 they are 0.1 and 0, when it is -1 they are
    // 0 and 0.56.
    DrawGlowAndAura(std::clamp(0.05f + 0.05f * std::cos(7.0f * sceneTime), 0.0f, 1.0f),
                    0.7f * std::clamp(0.4f - 0.4f * std::cos(7.0f * sceneTime), 0.0f, 1.0f));
    popPlace();
}

void GardenGazone::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Gazone"); }

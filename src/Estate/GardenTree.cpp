/*
 * Sways a tree by two phases that Update advances, one for the trunk's bend and one for the
 * crown's swing. DrawTrunk builds the bent trunk segment by segment and leaves its end in topX and
 * topY; drawCrown and GetRect read them, so the trunk has to be drawn before the crown.
 * DrawHighlighted sets windBack, which makes the next Update run the phases back instead of
 * forward. An inert tree is drawn by drawUnbent and its phases stand still.
 */
#include "Estate/GardenTree.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/AnimatedKindSupport.h"
#include "Estate/DecorationXml.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

namespace {

const math::Vector3 kTreeTurnAxis(0.0f, 0.0f, 1.0f);

// A trunk bends in at most this many segments: more make no curve a player could tell from it, and
// a file's "nStep" of millions would draw millions of quads every frame.
constexpr int kMostTrunkSegments = 256;

} // namespace

GardenTree::GardenTree(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    texID = Xml::getStringAttribute(&node, "texID", name);
    trunkTexture = getSceneTexture("#" + texID + "Stvol");
    texture = getSceneTexture("#" + texID);
    // Trunk and crown draw separate random phases, so trees with equal settings do not sway in
    // step, nor does a crown with its own trunk.
    trunkPhase = RandomStartPhase();
    ReadAuraAndPause(*this, node);
    if (const rapidxml::xml_node<char>* parameters = node.first_node("AddParameters")) {
        readParameters(*parameters);
    } else {
        inert = true;
        logOnce("Tree \"" + name + "\" has no \"AddParameters\": it stands still");
    }
    crownPhase = RandomStartPhase();
    // Without "AddParameters" nStep is still 0; the inert test keeps such a tree from being logged
    // a second time.
    if (!inert && nStep < 1) {
        inert = true;
        logOnce("Tree \"" + name + "\" has \"nStep\" " + std::to_string(nStep) +
                " (at least 1 needed): it stands still");
    } else if (nStep > kMostTrunkSegments) {
        // Only DrawTrunk applies the limit. nStep keeps the configured number, and WriteXml writes
        // that number back.
        logOnce("Tree \"" + name + "\" has \"nStep\" " + std::to_string(nStep) + "; its trunk bends in " +
                std::to_string(kMostTrunkSegments) + " segments");
    }
    // An inert tree's crown sits on its unbent trunk.
    if (inert)
        topY = static_cast<float>(PictureHeight(trunkTexture));
}

GardenTree::~GardenTree() = default;

void GardenTree::readParameters(const rapidxml::xml_node<char>& parameters)
{
    posCenter = IPoint(parameters.first_node("PosCenter"));
    scale = Xml::getFloatAttribute(&parameters, "scale", 1.0f);
    amp = Xml::getFloatAttribute(&parameters, "amp");
    timeScale = Xml::getFloatAttribute(&parameters, "timeScale");
    ampLeaves = Xml::getFloatAttribute(&parameters, "ampLeaves");
    timeScaleLeaves = Xml::getFloatAttribute(&parameters, "timeScaleLeaves");
    nStep = ReadScannedInt(parameters, "nStep");
}

float GardenTree::CrownAngle() const { return PlantBend(ampLeaves, crownPhase); }

// --- Motion ----------------------------------------------------------------------------------------

void GardenTree::Update(float dt)
{
    if (inert)
        return;
    // The flag lasts for one step. DrawHighlighted has to set it again on each frame for the
    // winding back to go on; once the highlight stops, the phases run forward from where they are.
    if (windBack) {
        windBack = false;
        WindPhaseBack(trunkPhase, dt * timeScale);
        WindPhaseBack(crownPhase, dt * timeScaleLeaves);
    } else {
        trunkPhase += dt * timeScale;
        crownPhase += dt * timeScaleLeaves;
    }
    if (appearing)
        UpdateAppearing(dt);
}

void GardenTree::UpdateAppearing(float dt) { StepAppearance(dt, 1.0f); }

void GardenTree::MouseMove(const IPoint& pos)
{
    if (inert || !auraTexture)
        return;
    underMouse = OpaqueInsidePicture(auraTexture,
                                     IPoint(truncatedCoordinate(static_cast<float>(posAura.x) + x),
                                            truncatedCoordinate(static_cast<float>(posAura.y) + y)),
                                     pos);
}

IRect GardenTree::GetRect()
{
    // The crown's pivot sits on the trunk's top, so the picture's corner lies posCenter away from
    // it: x = 100, topX = 5 and posCenter.x = 40 give 65. The top comes from the last DrawTrunk,
    // so the rectangle sways with the tree.
    return IRect(truncatedCoordinate(topX + x - static_cast<float>(posCenter.x)),
                 truncatedCoordinate(topY + y - static_cast<float>(posCenter.y)), PictureWidth(texture),
                 PictureHeight(texture));
}

// --- Drawing ---------------------------------------------------------------------------------------

void GardenTree::DrawTrunk(float heightFraction)
{
    // The allocation sizes are divisors below. On this early return topX and topY keep their
    // former values.
    if (!trunkTexture || nStep < 1 || trunkTexture->allocWidth <= 0 || trunkTexture->allocHeight <= 0)
        return;
    const float w = static_cast<float>(trunkTexture->width);
    const float h = static_cast<float>(trunkTexture->height);
    const float hw = w * 0.5f;
    const int n = std::min(nStep, kMostTrunkSegments);
    // The fraction shortens both the geometry and the texture range in vStep, so a growing trunk
    // shows a part of its picture at natural size instead of squeezing the whole into less height.
    const float length = h * heightFraction;
    const float segment = length / static_cast<float>(n);
    // The whole bend is shared out equally, in radians: 12 degrees over 4 segments is 3 degrees
    // each, and the last segment stands at the full 12.
    const float turn = PlantBend(amp, trunkPhase) * math::PI / 180.0f / static_cast<float>(n);
    // Texture coordinates are already fractions of the padded allocation.
    const float u2 = w / static_cast<float>(trunkTexture->allocWidth);
    // A picture 200 high in an allocation of 256, cut into 4, takes about 0.195 per segment, so
    // the padding is never sampled.
    const float vStep = length / static_cast<float>(trunkTexture->allocHeight) / static_cast<float>(n);
    float v = 0.0f;
    float a = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    math::Vector3 lowerLeft(-hw, 0.0f, 0.0f);
    math::Vector3 lowerRight(hw, 0.0f, 0.0f);
    trunkTexture->Bind();
    for (int i = 0; i < n; ++i) {
        // The angle adds up from segment to segment; that is what makes a curve rather than a
        // straight leaning trunk.
        a += turn;
        // A quarter turn past a is the segment's own direction: straight up when a is 0. The edge
        // points below lie half a width to either side, square to it, so the trunk keeps its width
        // as it bends.
        cx += segment * std::cos(a + math::PI / 2.0f);
        cy += segment * std::sin(a + math::PI / 2.0f);
        const math::Vector3 upperLeft(cx + hw * std::cos(a + math::PI), cy + hw * std::sin(a + math::PI), 0.0f);
        const math::Vector3 upperRight(cx + hw * std::cos(a), cy + hw * std::sin(a), 0.0f);
        Render::DrawQuad(lowerLeft, lowerRight, upperLeft, upperRight, 0.0f, u2, v, v + vStep);
        v += vStep;
        // When the picture fills its allocation, rounding in the sum can carry the last strip just
        // past 1; it is moved back to end exactly there.
        if (v + vStep > 1.0f)
            v = 1.0f - vStep;
        // The next segment starts on this one's upper edge, which leaves no gaps between the
        // quads.
        lowerLeft = upperLeft;
        lowerRight = upperRight;
    }
    // The middle of the last edge, in coordinates relative to the tree's position. The crown is
    // placed here.
    topX = (lowerLeft.x + lowerRight.x) * 0.5f;
    topY = (lowerLeft.y + lowerRight.y) * 0.5f;
}

void GardenTree::drawCrown(float uniformScale)
{
    Render::device->PushMatrix();
    // The order matters: the origin goes to the trunk's top, then scale and turn apply about it,
    // and the picture is drawn back by posCenter. That keeps its pivot on the trunk whatever the
    // scale or angle.
    TranslateBy(topX, topY);
    if (uniformScale != 1.0f)
        Render::device->ScaleUniform(uniformScale);
    Render::device->Rotate(kTreeTurnAxis, CrownAngle());
    if (texture)
        texture->DrawAtF(FPoint(static_cast<float>(-posCenter.x), static_cast<float>(-posCenter.y)));
    Render::device->PopMatrix();
}

void GardenTree::drawUnbent()
{
    if (trunkTexture)
        trunkTexture->DrawAtF(FPoint(0.0f, 0.0f));
    if (texture)
        texture->DrawAtF(FPoint(static_cast<float>(truncatedCoordinate(topX) - posCenter.x),
                                static_cast<float>(truncatedCoordinate(topY) - posCenter.y)));
}

void GardenTree::Draw()
{
    // An inert tree's appearance is never stepped by Update, so it skips that stage and is shown
    // whole.
    if (appearing && !inert) {
        DrawAppearing();
        return;
    }
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    if (inert) {
        drawUnbent();
    } else {
        DrawTrunk(1.0f);
        drawCrown(1.0f);
    }
    Render::device->PopMatrix();
}

void GardenTree::DrawAppearing()
{
    // Progress 1/6 gives k = 0.5, a trunk of half height. Progress 2/3 gives k = 2, a full trunk
    // with the crown at half scale. At progress 1 the scale reaches 1, so the change to Draw shows
    // no jump.
    const float k = 3.0f * appearProgress;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    if (k < 1.0f) {
        DrawTrunk(k);
    } else {
        DrawTrunk(1.0f);
        drawCrown((k - 1.0f) * 0.5f);
    }
    Render::device->PopMatrix();
}

void GardenTree::DrawHighlighted(float time)
{
    // Set before the aura test, so a highlighted tree without an aura winds back too.
    windBack = true;
    if (!auraTexture)
        return;
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x + static_cast<float>(posAura.x), y + static_cast<float>(posAura.y));
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 0.5f - 0.5f * std::cos(7.0f * time)));
    auraTexture->DrawAtF(FPoint(0.0f, 0.0f));
    Render::EndAlpha();
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::device->PopMatrix();
}

void GardenTree::DrawBlinking()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    TranslateBy(x, y);
    // The pulse is fed from the trunk's phase, so its pace follows timeScale and not a clock of
    // its own.
    BeginBlinkingColour(trunkPhase);
    drawUnbent();
    Render::EndColor();
    Render::device->PopMatrix();
}

void GardenTree::WriteXml(TiXmlElement* element)
{
    WriteDecorationXml(*this, element, "Tree");
    TiXmlElement parameters("AddParameters");
    // Left out at 1, the value readParameters assumes when the attribute is missing.
    if (scale != 1.0f)
        parameters.SetAttribute("scale", FloatToString(scale));
    parameters.SetAttribute("amp", FloatToString(amp));
    parameters.SetAttribute("timeScale", FloatToString(timeScale));
    parameters.SetAttribute("ampLeaves", FloatToString(ampLeaves));
    parameters.SetAttribute("timeScaleLeaves", FloatToString(timeScaleLeaves));
    // A tree that had no "AddParameters" gets them written with nStep 0, and the segment test in
    // the constructor makes it inert again on reading.
    parameters.SetAttribute("nStep", nStep);
    WriteOffsetXml(parameters, "PosCenter", posCenter);
    element->InsertEndChild(parameters);
}

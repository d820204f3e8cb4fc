/*
 * Scatters a set of motes over the lit part of a mask once, in the constructor, and from then on
 * recycles those same motes. Update advances a shared clock and the phase of each mote, and a mote
 * whose phase reaches 1 is placed again. Both placements hand isLit to scenelight::placeMote as
 * the test for a permitted spot. DrawPicture changes nothing: it derives drift, turn and colour
 * from the mote, the clock and the mote's index.
 */
#include "SceneObjects/DustInLight.h"

#include "Core/Util/Log.h"
#include "Levels/ISpyField.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/Random.h"

#include <algorithm>

namespace {

constexpr int kMostMotes = 10000;

std::string textOr(const sceneattr::Node* attributes, const char* name, const char* fallback)
{
    return sceneattr::has(attributes, name) ? sceneattr::text(attributes, name) : std::string(fallback);
}

} // namespace

DustInLight::DustInLight(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    if (field)
    {
        dotTexture = field->getTexture(textOr(attributes, "Dot", "DustLight"));
        maskTexture = field->getTexture(textOr(attributes, "Mask", "LightMask1"));
    }
    // One bound alone is ignored, and both sizes then stay at 0.
    if (sceneattr::has(attributes, "scaleMin") && sceneattr::has(attributes, "scaleMax"))
    {
        scaleMin = sceneattr::number(attributes, "scaleMin");
        scaleMax = sceneattr::number(attributes, "scaleMax");
    }
    // "N" of -5 gives 0 motes and 20000 gives 10000. The lower bound also keeps the cast to size_t
    // in placeMotes from wrapping round to a huge number.
    placeMotes(std::clamp(motion::truncated(sceneattr::number(attributes, "N", 50.0f)), 0, kMostMotes));
}

DustInLight::~DustInLight() = default;

// Without a mask no point is lit.
bool DustInLight::isLit(int x, int y) const
{
    return maskTexture && !maskTexture->isTransparentAt(x, y);
}

// All or nothing: the first failed placement empties the list, and DrawPicture then returns early.
void DustInLight::placeMotes(int count)
{
    const scenelight::MaskTest lit = [this](int x, int y) { return isLit(x, y); };
    motes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        scenelight::Mote mote;
        if (!scenelight::placeMote(mote, lit, scaleMin, scaleMax))
        {
            logError("Scene object", "'" + objectId + "' of type DustInLight: its mask has no lit place for a mote;"
                                                     " no dust is shown");
            motes.clear();
            return;
        }
        motes.push_back(mote);
    }
    // Random phases start the motes at different points of their lives, so they do not all fade in
    // step.
    for (scenelight::Mote& mote : motes)
        mote.phase = math::RandomFloat(1.0f);
}

void DustInLight::Update(float dt)
{
    time += dt;
    const scenelight::MaskTest lit = [this](int x, int y) { return isLit(x, y); };
    for (scenelight::Mote& mote : motes)
    {
        // A mote of speed 0.25 takes 4 seconds to go from phase 0 to 1.
        mote.phase += dt * mote.speed;
        if (mote.phase < 1.0f)
            continue;
        if (!scenelight::placeMote(mote, lit, scaleMin, scaleMax))
            mote.phase = 0.0f; // a sparse mask: the mote starts again where it was
    }
}

void DustInLight::DrawPicture()
{
    if (!dotTexture || motes.empty())
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    dotTexture->Bind();
    device.SetBlendMode(Render::BLEND_ADD);
    device.PushMatrix();
    // Motes lie in field coordinates, as the mask does, so the object's own position is taken off
    // again.
    device.Translate(math::Vector3(-static_cast<float>(position.x), -static_cast<float>(position.y), 0.0f));
    const IRect size = dotTexture->getBitmapRect();
    // The picture's centre goes to the origin, so scaling and rotation act about the middle of the
    // mote.
    const FPoint corner(-static_cast<float>(size.width) * 0.5f, -static_cast<float>(size.height) * 0.5f);
    for (std::size_t i = 0; i < motes.size(); ++i)
    {
        const scenelight::Mote& mote = motes[i];
        // A mote placed anew keeps its slot in the list, and with it the index that the drift and
        // colour functions take.
        const auto s = static_cast<float>(i);
        device.PushMatrix();
        device.Translate(math::Vector3(scenelight::moteDx(mote, time, s), scenelight::moteDy(mote, time, s), 0.0f));
        // The constants multiply to 0.685, so a mote of scale 2 is drawn at 1.37 times the
        // picture's size.
        device.ScaleUniform(mote.scale * 137.0f / 800.0f * 4.0f);
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), scenelight::moteTurn(mote));
        Render::BeginColor(scenelight::moteColour(mote, time, s));
        dotTexture->DrawAtF(corner);
        Render::EndColor();
        device.PopMatrix();
    }
    device.PopMatrix();
    // Additive blending is only for the dust; what is drawn next gets alpha blending back.
    device.SetBlendMode(Render::BLEND_ALPHA);
}

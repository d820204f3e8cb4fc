/*
 * Animates one leaf from a single growing phase: Update turns it into a wobble offset, advances
 * the growth and fades the click's dip, while Draw, HitTest and Centre add that offset to the
 * fixed place. The three agree on where the leaf is as long as no Update comes between them.
 */
#include "Estate/LotosLeaf.h"

#include <algorithm>
#include <cmath>

#include <rapidxml.hpp>

#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/Color.h"
#include "math/MathUtils.h"
#include "math/Random.h"

LotosLeaf::LotosLeaf(const rapidxml::xml_node<char>& element)
{
    texture = getSceneTexture(Xml::getStringAttribute(&element, "tex"));
    const IPoint offset(element.first_node("Pos"));
    pos = IPoint(127 + offset.x, 64 + offset.y);
    // A random start and a speed between 0.15 and 0.25 keep the leaves from swaying in step.
    phase = math::RandomFloat(7.0f);
    phaseSpeed = 0.15f + math::RandomFloat(1.0f) * 0.1f;
}

void LotosLeaf::Update(float dt)
{
    phase += phaseSpeed * dt;
    if (appearing) {
        // Growing from 0 to 1 at 0.7 per second takes about 1.4 seconds; a progress below 0 serves
        // as a delay, since Draw shows nothing until it reaches 0.
        appearProgress += kGrowSpeed * dt;
        if (appearProgress > 1.0f) {
            appearProgress = 0.0f;
            appearing = false;
        }
    }
    const float s = std::sin(phase);
    wobble.x = std::sin(2.2f * phase) * 3.0f * s;
    wobble.y = std::sin(0.7f * phase + 1.3f) * 2.0f * s + std::sin(9.0f * phase) * 0.7f;
    if (dip > 0.0f)
        dip = std::max(0.0f, dip - 0.5f * dt);
}

void LotosLeaf::Draw()
{
    if (!texture)
        return;
    // Drawing about the centre makes the leaf grow from its middle instead of from a corner.
    const int w = texture->width / 2;
    const int h = texture->height / 2;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(pos.x) + wobble.x + static_cast<float>(w),
                                            static_cast<float>(pos.y) + wobble.y + static_cast<float>(h), 0.0f));
    if (appearing) {
        if (appearProgress >= 0.0f) {
            Render::device->ScaleUniform(std::clamp(ease(appearProgress, 0.2f, 0.2f), 0.0f, 1.0f));
            texture->DrawAtPoint(IPoint(-w, -h));
        }
    } else if (dip > 0.0f) {
        Render::BeginColor(math::lerpColor(Color(255, 255, 255, 255), Color(0, 0, 255, 0), dip));
        texture->DrawAtPoint(IPoint(-w, -h));
        Render::EndColor();
    } else {
        texture->DrawAtPoint(IPoint(-w, -h));
    }
    Render::device->PopMatrix();
}

bool LotosLeaf::HitTest(const IPoint& p)
{
    const int w = texture ? texture->width : 0;
    const int h = texture ? texture->height : 0;
    const int left = truncatedCoordinate(static_cast<float>(pos.x) + wobble.x);
    const int bottom = truncatedCoordinate(static_cast<float>(pos.y) + wobble.y);
    // Strict comparisons leave the edges out, and without a picture the size is 0, so nothing
    // hits.
    underMouse = p.x > left && p.x < left + w && p.y > bottom && p.y < bottom + h;
    return underMouse;
}

IPoint LotosLeaf::Centre() const
{
    const int w = texture ? texture->width / 2 : 0;
    const int h = texture ? texture->height / 2 : 0;
    return IPoint(truncatedCoordinate(static_cast<float>(pos.x) + wobble.x + static_cast<float>(w)),
                  truncatedCoordinate(static_cast<float>(pos.y) + wobble.y + static_cast<float>(h)));
}

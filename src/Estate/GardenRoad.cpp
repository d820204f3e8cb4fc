/*
 * Draws and times the appearance of a road. UpdateAppearing lets the delay run out, then advances
 * `appearProgress` and moves the building effect with it; DrawAppearing turns the same progress
 * into the size of a quad and the alpha of its corners. Once the progress passes 1, the flag
 * `appearing` is cleared and the inherited drawing takes over.
 */
#include "Estate/GardenRoad.h"

#include <algorithm>

#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

GardenRoad::GardenRoad(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

GardenRoad::~GardenRoad() { FinishDecorationEffect(effects, appearEffect); }

void GardenRoad::DrawAppearing()
{
    pushPlace();
    if (texture) {
        texture->Bind();
        const IRect drawn = texture->getBitmapRect();
        const IRect allocated = texture->getTextureRect();
        // The progress drives two halves through one number. At 0.25 the spread is 0.5: half the
        // size, with the three far corners transparent. At 0.75 it is 1.5: the excess 0.5 becomes
        // a corner alpha of 127, and the size stays at full.
        float spread = 2.0f * appearProgress;
        int cornerAlpha = 0;
        if (spread > 1.0f) {
            cornerAlpha = std::clamp(static_cast<int>((spread - 1.0f) * 255.0f), 0, 255);
            spread = 1.0f;
        }
        const float w = static_cast<float>(drawn.width) * spread;
        const float h = static_cast<float>(drawn.height) * spread;
        const Color opaque(255, 255, 255, 255);
        const Color faded(255, 255, 255, static_cast<unsigned char>(cornerAlpha));
        // The allocation may be larger than the picture: texture coordinates count in it.
        Render::DrawQuadColored(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(w, 0.0f, 0.0f),
                                math::Vector3(0.0f, h, 0.0f), math::Vector3(w, h, 0.0f), opaque, faded, faded, faded,
                                0.0f, w / static_cast<float>(std::max(allocated.width, 1)), 0.0f,
                                h / static_cast<float>(std::max(allocated.height, 1)));
    }
    popPlace();
}

void GardenRoad::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        // The update that uses up the delay still returns here, so the progress starts moving one
        // update later.
        appearDelay -= dt;
        return;
    }
    const IRect drawn = texture ? texture->getBitmapRect() : IRect();
    // Scene positions, not offset by the road's own place.
    if (!appearEffect) {
        appearEffect = startEffectAt("RoadBuild", FPoint(0.0f, 0.0f));
    } else {
        MoveDecorationEffect(effects, appearEffect,
                             FPoint(lerp(0.0f, static_cast<float>(drawn.width), appearProgress),
                                    lerp(0.0f, static_cast<float>(drawn.height), appearProgress)));
    }
    // At 0.4 per second the whole appearance takes 2.5 seconds, 1.25 for each half.
    appearProgress += 0.4f * dt;
    if (appearProgress > 1.0f) {
        // Progress and delay go back to 0 together with the flag, so nothing of this appearance is
        // left over for the next.
        appearProgress = 0.0f;
        appearing = false;
        appearDelay = 0.0f;
        FinishDecorationEffect(effects, appearEffect);
    }
}

void GardenRoad::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Road"); }

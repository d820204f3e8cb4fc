/*
 * Runs a decoration's appearance in two phases: the pause in appearDelay runs down first, then
 * appearProgress climbs from 0 to 1 at 0.5 per second. The effect pointer links the two: it is set
 * late in the pause, moved during the growth and let go at the end or on Reset.
 */
#include "Estate/GardenPergola.h"

#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

GardenPergola::GardenPergola(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
}

IRect GardenPergola::pictureSize() const { return texture ? texture->getBitmapRect() : IRect(); }

void GardenPergola::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        if (appearDelay < 0.2f && !appearEffect)
            appearEffect = startEffect("Pergola", IPoint(pictureSize().width - 35, 20));
        return;
    }
    GrowWithRisingEffect(dt);
}

void GardenPergola::GrowWithRisingEffect(float dt)
{
    appearProgress += 0.5f * dt;
    if (appearProgress > 1.0f) {
        appearProgress = 0.0f;
        appearing = false;
        appearDelay = 0.0f;
        FinishDecorationEffect(effects, appearEffect);
        return;
    }
    if (appearEffect && effects.IsAlive(appearEffect)) {
        // The effect climbs from 20 above y to 10 past the picture's top: with a height of 200 and
        // progress 0.5 it is at y + 115.
        const float height = y + lerp(20.0f, static_cast<float>(pictureSize().height) + 10.0f, appearProgress);
        MoveDecorationEffect(effects, appearEffect, FPoint(appearEffect->x, height));
    }
}

void GardenPergola::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    FinishDecorationEffect(effects, appearEffect);
}

void GardenPergola::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Pergola"); }

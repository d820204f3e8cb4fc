/*
 * Plays a private copy of a library particle effect at the layer object's place. The constructor
 * and the "Reset" command fetch the copy through the same helper, and drawing, updating and
 * commands all cope with having none. Position and alpha are handed to the copy just before each
 * draw.
 */
#include "Anim/Layered/LoEffect.h"

#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

LoEffect::LoEffect(const TiXmlElement* element)
{
    if (!Xml::hasAttribute(element, "effect"))
        return;
    effectName = Xml::getStringAttribute(element, "effect");
    copyFromLibrary();
}

LoEffect::~LoEffect() = default;

// An effect missing from the library is logged by the library; the object then shows nothing
// until a later "Reset" finds it.
void LoEffect::copyFromLibrary()
{
    if (const ParticleEffect* found = EffectsLibrary::GetEffect(effectName)) {
        effect = std::make_unique<ParticleEffect>(*found);
        effect->Reset();
    }
}

void LoEffect::Draw()
{
    if (!effect)
        return;
    effect->SetPosition(FPoint(x, y));
    effect->SetAlpha(color.alpha / 255.0f);
    effect->Draw();
}

void LoEffect::Update(float dt)
{
    if (effect && isVisible)
        effect->Update(dt);
}

void LoEffect::Command(const std::string& command)
{
    if (command == "Reset") {
        if (!effect && !effectName.empty())
            copyFromLibrary();
        if (effect) {
            // The object may have moved since its last Draw, so the restart gets the current
            // position first.
            effect->SetPosition(FPoint(x, y));
            effect->Reset();
        }
    } else if (command == "Finish") {
        // effectName stays, which lets a later "Reset" copy the effect again.
        effect.reset();
    }
}

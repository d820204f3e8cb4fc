/*
 * Adds a one-time particle effect to the opening box. The base class handles the click first, then
 * the effect starts if it is still pending and the point hits the box.
 */
#include "SceneObjects/ISpyBoxAnim2.h"

#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyBoxAnim2::ISpyBoxAnim2(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyBoxAnim(node, owner)
{
    const rapidxml::xml_node<char>* attributes = sceneattr::attributesOf(node);
    effectName = sceneattr::text(attributes, "eff_name");
    effectPosition = FPoint(sceneattr::number(attributes, "posX"), sceneattr::number(attributes, "posY"));
    if (effectName.empty())
    {
        logMessage("BoxAnim2 '" + objectId + "' has no eff_name: it opens without an effect");
        effectPending = false;
    }
}

ISpyBoxAnim2::~ISpyBoxAnim2() = default;

void ISpyBoxAnim2::Draw()
{
    drawBox();
    boxEffects.Draw(); // the effect's position is in field coordinates
}

bool ISpyBoxAnim2::OnClick(const IPoint& p)
{
    const bool taken = ISpyBoxAnim::OnClick(p);
    // The hit test still passes for a box that has just been told to open, because only Update
    // moves progress. The pending flag is cleared before the effect is created, so a failed
    // creation is not tried again.
    if (effectPending && HitTest(p))
    {
        effectPending = false;
        effect = boxEffects.AddEffect(effectName);
        if (effect)
        {
            effect->SetPosition(effectPosition);
            effect->Reset();
        }
    }
    return taken;
}

/*
 * Starts one effect in the constructor, keeps it in the object's own container and draws that
 * container before or after the plain item picture, as the "back" flag says.
 */
#include "SceneObjects/ISpyConstEffect.h"

#include "SceneObjects/ObjectAttributes.h"

ISpyConstEffect::ISpyConstEffect(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    rapidxml::xml_node<char>* attributes = attributesOf(node);
    behind = attributeFlag(attributes, "back");
    const FPoint at(attributeFloat(attributes, "x", 0.0f), attributeFloat(attributes, "y", 0.0f));
    effect = startEffect(objectEffects, attributeText(attributes, "eff_name"), at);
}

void ISpyConstEffect::DrawPicture()
{
    if (behind)
        objectEffects.Draw();
    ISpyItem::DrawPicture();
    if (!behind)
        objectEffects.Draw();
}

/*
 * Reads settings from a level node and starts named particle effects, without keeping any state.
 * The readers accept a null node, so the result of attributesOf can be passed straight on without
 * a check.
 */
#include "SceneObjects/ObjectAttributes.h"

#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"
#include "Xml/Attributes.h"

rapidxml::xml_node<char>* attributesOf(rapidxml::xml_node<char>* node)
{
    return node ? node->first_node("attributes") : nullptr;
}

std::string attributeText(const rapidxml::xml_node<char>* node, const char* name)
{
    return node ? Xml::getStringAttribute(node, name) : std::string();
}

float attributeFloat(const rapidxml::xml_node<char>* node, const char* name, float fallback)
{
    // Presence is tested first, so the fallback stands only for an absent attribute and never for
    // one whose text does not parse.
    return node && Xml::hasAttribute(node, name) ? ParseFloat(attributeText(node, name).c_str()) : fallback;
}

bool attributeFlag(const rapidxml::xml_node<char>* node, const char* name)
{
    return attributeText(node, name) == "true";
}

FPoint attributePoint(const rapidxml::xml_node<char>* node)
{
    // A lone coordinate is dropped: x = 40 without y gives (0, 0), not (40, 0).
    if (!node || !Xml::hasAttribute(node, "x") || !Xml::hasAttribute(node, "y"))
        return FPoint(0.0f, 0.0f);
    return FPoint(attributeFloat(node, "x", 0.0f), attributeFloat(node, "y", 0.0f));
}

ParticleEffect* startEffect(EffectsContainer& container, const std::string& name, const FPoint& at)
{
    if (name.empty())
        return nullptr;
    ParticleEffect* effect = container.AddEffect(name);
    if (!effect)
        return nullptr;
    // The container may return null for a name, so the effect is placed and reset only after that
    // check.
    effect->SetPosition(at);
    effect->Reset();
    return effect;
}

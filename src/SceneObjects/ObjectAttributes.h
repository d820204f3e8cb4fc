#pragma once
// Reading a scene object's settings from its level-file node or its "attributes" child: a missing
// attribute takes the caller's default, a number that is present but does not parse reads as 0,
// and a flag is set only by the exact text "true". A null node has no attributes.
#include "math/FPoint.h"

#include <rapidxml.hpp>

#include <string>

class EffectsContainer;
class ParticleEffect;

// The node's "attributes" child; null when there is none.
rapidxml::xml_node<char>* attributesOf(rapidxml::xml_node<char>* node);
std::string attributeText(const rapidxml::xml_node<char>* node, const char* name);
float attributeFloat(const rapidxml::xml_node<char>* node, const char* name, float fallback);
bool attributeFlag(const rapidxml::xml_node<char>* node, const char* name);
// "x" and "y" when both are present, else (0, 0).
FPoint attributePoint(const rapidxml::xml_node<char>* node);

// A fresh copy of the named effect template in the container, at that point of the object's frame;
// null (nothing started) for an empty name or one the effect library does not hold (logged).
ParticleEffect* startEffect(EffectsContainer& container, const std::string& name, const FPoint& at);

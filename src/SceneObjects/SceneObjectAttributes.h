#pragma once
// Reading a scene object's own settings from the "attributes" child of its level node: a missing
// attribute takes the type's default, a number that does not parse (or is not finite) reads as 0,
// a flag is set only by the exact text "true".
#include "math/Vector3.h"

#include <rapidxml.hpp>

#include <string>

namespace sceneattr {

using Node = rapidxml::xml_node<char>;

// The node's "attributes" child; null when there is none (every reader below accepts null).
const Node* attributesOf(const Node* node);
bool has(const Node* attributes, const char* name);
std::string text(const Node* attributes, const char* name);
bool flag(const Node* attributes, const char* name);
float number(const Node* attributes, const char* name, float fallback = 0.0f);
// ("offset_x", "offset_y", 0): how far a box or a lid-mounted object slides.
math::Vector3 offset(const Node* attributes);

} // namespace sceneattr

/*
 * Reads typed settings from an "attributes" node for the scene objects, holding no state. The
 * typed readers build on has and text, so a rule about missing attributes belongs in those two.
 */
#include "SceneObjects/SceneObjectAttributes.h"

#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"

#include <cmath>

namespace sceneattr {

const Node* attributesOf(const Node* node)
{
    return node ? node->first_node("attributes") : nullptr;
}

bool has(const Node* attributes, const char* name)
{
    return Xml::hasAttribute(attributes, name);
}

std::string text(const Node* attributes, const char* name)
{
    return Xml::getStringAttribute(attributes, name);
}

bool flag(const Node* attributes, const char* name)
{
    // The comparison is exact, so "True" and "1" both read as false.
    return text(attributes, name) == "true";
}

float number(const Node* attributes, const char* name, float fallback)
{
    if (!has(attributes, name))
        return fallback;
    const float value = ParseFloat(text(attributes, name).c_str());
    // Keeps infinities and not-a-number out of the motion and drawing sums, where they would
    // spread to each value computed from them.
    return std::isfinite(value) ? value : 0.0f;
}

math::Vector3 offset(const Node* attributes)
{
    return math::Vector3(number(attributes, "offset_x"), number(attributes, "offset_y"), 0.0f);
}

} // namespace sceneattr

#pragma once
// Reading the characters' settings files: attributes as C's "%d" and "%f" read them (text that is
// not a number gives 0), children in document order, the tables both characters keep alike.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidxml.hpp>

#include "Characters/PeopleParent.h"
#include "Characters/StreamingCharacterAnimation.h"
#include "Core/Util/Log.h"

namespace CharacterSettings {

using Element = rapidxml::xml_node<char>;

inline std::string settingText(const Element& element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element.first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

inline bool hasSetting(const Element& element, const char* name) { return element.first_attribute(name) != nullptr; }

inline int settingInt(const Element& element, const char* name)
{
    int value = 0;
    if (std::sscanf(settingText(element, name).c_str(), "%d", &value) != 1)
        value = 0;
    return value;
}

inline float settingFloat(const Element& element, const char* name, float fallback = 0.0f)
{
    if (!hasSetting(element, name))
        return fallback;
    float value = 0.0f;
    if (std::sscanf(settingText(element, name).c_str(), "%f", &value) != 1)
        value = 0.0f;
    return value;
}

// The least walk step length taken from a file. The walk animation advances by distance / step each
// frame: a tiny step (1e-38) would run it through endless frames and hang the game. Shipped
// settings use steps of about 5.
constexpr float kLeastStepLength = 0.01f;

// The "v" of a step entry; one that is no number, or below kLeastStepLength, is refused with a log
// line and reads 0 (a direction that does not advance its walk).
inline float stepLengthSetting(const Element& entry, const std::string& file)
{
    const float step = settingFloat(entry, "v");
    if (step == 0.0f || step >= kLeastStepLength)
        return step;
    logError(file + ": the walk step " + settingText(entry, "v") +
             " is refused (0, or at least 0.01); the walk does not advance in that direction");
    return 0.0f;
}

// The children of that name (all elements for null), in document order.
template <class Visit>
void eachChild(const Element* parent, const char* name, Visit visit)
{
    if (!parent)
        return;
    for (const Element* child = parent->first_node(name); child; child = child->next_sibling(name))
        if (child->type() == rapidxml::node_element)
            visit(*child);
}

// The "name" elements of a section as streaming animations of that id; the first of a name wins,
// an id that is not declared is the resource manager's to log and is left out.
inline void readAnimationSection(const Element& root, const char* section, PeopleParent::AnimationMap& target)
{
    target.clear();
    eachChild(&root, section, [&](const Element& element) {
        const std::string id = settingText(element, "name");
        if (target.count(id))
            return;
        if (std::shared_ptr<CharacterAnimation> animation = StreamingCharacterAnimation::FromResource(id))
            target[id] = std::move(animation);
    });
}

// "Purchase" elements, each named, with "IPoint" children ("x", "y", "arrow"); the first of a name wins.
inline void readOutPurchasePoints(const Element* section,
                                  std::map<std::string, std::vector<PeopleParent::OutPurchasePoint>>& target)
{
    target.clear();
    eachChild(section, "Purchase", [&](const Element& purchase) {
        std::vector<PeopleParent::OutPurchasePoint> points;
        eachChild(&purchase, "IPoint", [&](const Element& point) {
            points.push_back(PeopleParent::OutPurchasePoint{settingInt(point, "x"), settingInt(point, "y"),
                                                            settingInt(point, "arrow")});
        });
        target.emplace(settingText(purchase, "name"), std::move(points));
    });
}

} // namespace CharacterSettings

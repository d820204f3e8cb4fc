#pragma once
// A group of lotus leaves on the pond ("Lotos"), the nested "Lotos" elements of its "Lotos" entry
// in "GardenControls.xml". The leaves bob on their own; bought, they pop up one after another; a
// click dips the leaf under the pointer and rings the water ("PuddleRing").
#include <set>
#include <string>
#include <vector>

#include "Estate/GardenObject.h"
#include "Estate/LotosLeaf.h"
#include "GUI/EffectsContainer.h"

class GardenLotos : public GardenObject
{
public:
    GardenLotos(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenLotos() override;

    // The rings first, under the leaves.
    void Draw() override;
    void DrawAppearing() override {}
    void DrawHighlighted(float) override {}
    void DrawBlinking() override {}
    // The leaves only: they carry the appearance.
    void Update(float dt) override;
    bool IsFinished() override { return false; }
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    bool IsActiveUnderMouse() override { return false; }
    // Leaf i grows after (delay + 0.15·i) / 0.7 seconds.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    // The stagger between two leaves, in progress units.
    static constexpr float kLeafStagger = 0.15f;

    std::vector<LotosLeaf> leaves;
    EffectsContainer effects;

private:
    std::set<std::string> unknownEffects;
};

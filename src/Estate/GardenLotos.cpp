/*
 * Builds its leaves from the controls entry matching texID, then passes drawing, updates and the
 * pointer on to them. A press ignores its own position and goes by the leaves' underMouse flags,
 * so the pointer state must be current before MouseDown.
 */
#include "Estate/GardenLotos.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/DecorationEffects.h"
#include "Estate/GardenControls.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/ReadOnlyDocument.h"

GardenLotos::GardenLotos(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenObject(std::move(objectName))
{
    ReadWaterDecorationHeader(*this, node, false);
    Xml::ReadOnlyDocument controls;
    if (!controls.load(kGardenControlsFile))
        return;
    // Either early return leaves the list empty: the loops then do nothing and a press returns
    // false.
    const rapidxml::xml_node<char>* entry = FindGardenControl(controls, "Lotos", texID);
    if (!entry) {
        logOnce("Lotus \"" + name + "\": no \"Lotos\" entry with texID \"" + texID + "\"; it has no leaves");
        return;
    }
    for (const rapidxml::xml_node<char>* leaf = entry->first_node("Lotos"); leaf; leaf = leaf->next_sibling("Lotos"))
        leaves.emplace_back(*leaf);
}

GardenLotos::~GardenLotos() = default;

void GardenLotos::Draw()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    effects.Draw();
    for (LotosLeaf& leaf : leaves)
        leaf.Draw();
}

void GardenLotos::Update(float dt)
{
    for (LotosLeaf& leaf : leaves)
        leaf.Update(dt);
}

void GardenLotos::MouseMove(const IPoint& pos)
{
    underMouse = false;
    // No break at the first hit: HitTest runs on every leaf at each move.
    for (LotosLeaf& leaf : leaves)
        if (leaf.HitTest(pos))
            underMouse = true;
}

bool GardenLotos::MouseDown(const IPoint&)
{
    for (LotosLeaf& leaf : leaves) {
        if (!leaf.underMouse)
            continue;
        leaf.dip = LotosLeaf::kClickDip;
        const IPoint centre = leaf.Centre();
        StartDecorationEffect(effects, unknownEffects, "PuddleRing",
                              FPoint(static_cast<float>(centre.x), static_cast<float>(centre.y)));
        return true;
    }
    return false;
}

void GardenLotos::Reset(bool appear, float pause)
{
    // This must come first, as the loop reads the appearDelay it sets. With a delay of 0.3, leaf 2
    // starts at -(0.3 + 0.15 * 2) = -0.6.
    ResetTakingPause(true, pause);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        leaves[i].appearing = appear;
        leaves[i].appearProgress = -(appearDelay + kLeafStagger * static_cast<float>(i));
    }
}

void GardenLotos::WriteXml(TiXmlElement* element)
{
    GardenObject::WriteXml(element);
    // Written after the base call to replace the type stored there.
    element->SetAttribute("type", "Lotos");
    element->SetAttribute("texID", texID);
}

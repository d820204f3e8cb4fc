#pragma once
// The garden wall ("Wall"): a RevealedWall whose settings are the first "Wall" of "Walls" in
// "GardenControls.xml", the same for every wall. Without that file or entry the wall keeps its
// defaults (one reveal per second, no jingle, no path effect), and that is logged once.
#include "Estate/RevealedWall.h"

class GardenWall : public RevealedWall
{
public:
    GardenWall(const rapidxml::xml_node<char>& node, std::string name);

    // The settings are never written back.
    void WriteXml(TiXmlElement* element) override;

    static constexpr const char* kSettingsFile = "GardenControls.xml";
};

#pragma once
// A hall wall ("HallWall"): the garden wall's reveal, jingle and path effect with its settings read
// from its own "AddParameters" child and written back there. Without that child it keeps the
// defaults (a reveal of 200 units per second, no jingle, no path effect), and that is logged.
#include "Estate/RevealedWall.h"

class HallWall : public RevealedWall
{
public:
    HallWall(const rapidxml::xml_node<char>& node, std::string name);

    void WriteXml(TiXmlElement* element) override;
};

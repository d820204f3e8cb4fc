#pragma once
// The dog's bowl: a piece of furniture that is hovered over its own picture's opaque pixels.
#include "Hall/Furniture.h"

class Dog_Miska : public Furniture
{
public:
    Dog_Miska(const rapidxml::xml_node<char>& node, std::string name);

    void MouseMove(const IPoint& pos) override;
};

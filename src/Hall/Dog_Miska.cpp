/*
 * Replaces the base's hover result with a test against the bowl's own picture; without a picture
 * the base's result stands.
 */
#include "Hall/Dog_Miska.h"

Dog_Miska::Dog_Miska(const rapidxml::xml_node<char>& node, std::string objectName)
    : Furniture(node, std::move(objectName))
{
}

void Dog_Miska::MouseMove(const IPoint& pos)
{
    Furniture::MouseMove(pos);
    if (!texture)
        return;
    underMouse = pictureUnderMouse(texture, IPoint(), pos);
    if (activeObject)
        activeUnderMouse = underMouse;
}

/*
 * Reads a sprite's texture and point once from its XML element, a missing coordinate counting as
 * 0, and draws it there.
 */
#include "Levels/DeskItem.h"

#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

DeskItem::DeskItem(rapidxml::xml_node<char>* element)
    : texture(getSceneTexture(Xml::getStringAttribute(element, "texID"))),
      position(Xml::getIntAttribute(element, "x", 0), Xml::getIntAttribute(element, "y", 0))
{
}

void DeskItem::Draw()
{
    if (texture)
        texture->DrawAtPoint(position);
}

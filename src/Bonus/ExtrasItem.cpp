/*
 * Fills an item's fields from its XML element, with 0 or empty text for attributes that are
 * missing.
 */
#include "Bonus/ExtrasItem.h"

#include "Xml/Attributes.h"

ExtrasItem::ExtrasItem(GUI::Widget* ownerWidget, const rapidxml::xml_node<char>* element)
    : x(Xml::getIntAttribute(element, "x", 0)), y(Xml::getIntAttribute(element, "y", 0)),
      yBound(Xml::getIntAttribute(element, "yBound", 0)), owner(ownerWidget),
      type(Xml::getStringAttribute(element, "type", ""))
{
}

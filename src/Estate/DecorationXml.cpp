/*
 * Writes decorations into TinyXML elements, from the common attributes down to the optional aura.
 * InsertEndChild stores a copy, so the child element can live on the stack.
 */
#include "Estate/DecorationXml.h"

#include <tinyxml.h>

#include "Estate/GardenObject.h"
#include "math/IPoint.h"

void WriteOffsetXml(TiXmlElement* element, const char* childName, const IPoint& offset)
{
    TiXmlElement child(childName);
    child.SetAttribute("x", offset.x);
    child.SetAttribute("y", offset.y);
    element->InsertEndChild(child);
}

void WriteAuraXml(GardenObject& object, TiXmlElement* element)
{
    if (object.texAuraID.empty())
        return;
    element->SetAttribute("texAuraID", object.texAuraID);
    WriteOffsetXml(element, "posAura", object.posAura);
}

void WriteDecorationXml(GardenObject& object, TiXmlElement* element, const char* kindType)
{
    // The qualified call bypasses virtual dispatch: the kinds' own WriteXml overrides call this
    // function, so a virtual call would recurse without end.
    object.GardenObject::WriteXml(element);
    element->SetAttribute("type", kindType);
    element->SetAttribute("texID", object.texID);
    WriteAuraXml(object, element);
}

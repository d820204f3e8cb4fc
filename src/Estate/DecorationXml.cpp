#include "Estate/DecorationXml.h"

#include <tinyxml.h>

#include "Estate/GardenObject.h"

void WriteAuraXml(GardenObject& object, TiXmlElement* element)
{
    if (object.texAuraID.empty())
        return;
    element->SetAttribute("texAuraID", object.texAuraID);
    TiXmlElement offset("posAura");
    offset.SetAttribute("x", object.posAura.x);
    offset.SetAttribute("y", object.posAura.y);
    element->InsertEndChild(offset);
}

void WriteDecorationXml(GardenObject& object, TiXmlElement* element, const char* kindType)
{
    object.GardenObject::WriteXml(element);
    element->SetAttribute("type", kindType);
    element->SetAttribute("texID", object.texID);
    WriteAuraXml(object, element);
}

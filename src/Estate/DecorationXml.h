#pragma once
// What the decoration kinds write back for the scene editors: the base attributes, their own type,
// the picture id and, when they have one, the aura with its offset. The settings a kind only reads
// (effects, alphaAura) are not written by these kinds.
class GardenObject;
class TiXmlElement;
struct IPoint;

void WriteDecorationXml(GardenObject& object, TiXmlElement* element, const char* kindType);
// The aura's id and its "posAura" element, when the object has an aura id.
void WriteAuraXml(GardenObject& object, TiXmlElement* element);
// A child element of that name with the offset's integer "x" and "y".
void WriteOffsetXml(TiXmlElement& parent, const char* elementName, const IPoint& offset);
inline void WriteOffsetXml(TiXmlElement* parent, const char* elementName, const IPoint& offset)
{
    WriteOffsetXml(*parent, elementName, offset);
}

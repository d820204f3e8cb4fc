#pragma once
// What the decoration kinds write back for the scene editors: the base attributes, their own type,
// the picture id and, when they have one, the aura with its offset. The settings a kind only reads
// (effects, alphaAura) are not written by these kinds.
class GardenObject;
class TiXmlElement;

void WriteDecorationXml(GardenObject& object, TiXmlElement* element, const char* kindType);
// The aura's id and its "posAura" element, when the object has an aura id.
void WriteAuraXml(GardenObject& object, TiXmlElement* element);

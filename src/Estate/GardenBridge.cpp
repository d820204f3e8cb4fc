/*
 * Writes a bridge through the shared decoration writer, typed "Bridge".
 */
#include "Estate/GardenBridge.h"

#include "Estate/DecorationXml.h"

void GardenBridge::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Bridge"); }

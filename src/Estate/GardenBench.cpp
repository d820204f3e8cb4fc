/*
 * Writes a bench through the shared decoration writer, typed "Bench".
 */
#include "Estate/GardenBench.h"

#include "Estate/DecorationXml.h"

void GardenBench::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Bench"); }

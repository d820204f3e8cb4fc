#pragma once
// What the targets reading layer-file XML share: Lua with the engine's script interface (widgets
// and layers call into it while they read), the input parsed as one document, and layers made
// from its "Layer" elements with the pointer moved over them.
#include "FuzzSupport.h"
#include "Xml/TinyXml.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class Layer;

namespace fuzz {

// Lua with the engine's script interface, then registerTypes (the widget types the target reads);
// the first call does the work.
void setUpScripts(void (*registerTypes)());

// The input parsed into document (which keeps it); its root element, or null.
TiXmlElement* parseXml(Xml::TiXmlDocument& document, const std::uint8_t* data, std::size_t size);

// Each "Layer" child of root made into a layer, pressed at a few points (inside, outside, at the
// edge), then handed to more for what the target adds.
void exerciseLayers(const TiXmlElement* root, const std::function<void(Layer&)>& more = {});

} // namespace fuzz

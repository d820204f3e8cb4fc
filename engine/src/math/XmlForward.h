#pragma once

// Forward declarations of the XML node types the value types can be read from,
// so that headers of value types stay free of the XML libraries.
class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}

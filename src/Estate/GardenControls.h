#pragma once
// What the garden's water decorations (fountain, pond, lotus) share: the header of their scene
// element (texture id, aura, buy pause) and their entries in "GardenControls.xml", one element per
// decorated object under the root, chosen by kind and by its exact "texID".
#include <string>

#include "math/IPoint.h"

class GardenObject;
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}
namespace Xml {
class ReadOnlyDocument;
}

constexpr const char* kGardenControlsFile = "GardenControls.xml";

// texID (the object's name unless "texID" says otherwise), the aura ("texAuraID", its child
// "posAura") and, with readBuyPause, "buyPause" as both buyPause and appearDelay (0 when absent).
void ReadWaterDecorationHeader(GardenObject& object, const rapidxml::xml_node<char>& node, bool readBuyPause);

// The first element named kind under the document's root whose "texID" equals texID; null when the
// document is empty or has none.
const rapidxml::xml_node<char>* FindGardenControl(Xml::ReadOnlyDocument& document, const char* kind,
                                                   const std::string& texID);

// The picture "#" + the attribute's value; null when the attribute is absent or names no picture.
Render::Texture* ControlTexture(const rapidxml::xml_node<char>& control, const char* attribute);

// True when the picture is opaque at the four points `distance` away from p along both axes (p in
// the picture's own units; a point outside it counts as transparent).
bool OpaqueAround(Render::Texture& picture, const IPoint& p, int distance);

// The picture's own point under a scene point, the picture drawn at the object's position + offset
// (both truncated to whole units as the hover boxes are).
IPoint PictureLocal(const GardenObject& object, const IPoint& offset, const IPoint& scenePoint);

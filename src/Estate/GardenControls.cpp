/*
 * Reads the XML settings that water decorations have in common and answers hit tests on their
 * pictures. The scene element is read first, because the texID it yields is the key to the
 * object's entry in the controls document, from which the pictures are then looked up. For the
 * pointer, a scene point is turned into a picture point before the opacity probes take it.
 */
#include "Estate/GardenControls.h"

#include <cstring>

#include <rapidxml.hpp>

#include "Estate/GardenObject.h"
#include "Estate/SceneCoordinates.h"
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"

void ReadWaterDecorationHeader(GardenObject& object, const rapidxml::xml_node<char>& node, bool readBuyPause)
{
    object.activeObject = true;
    object.texID = Xml::getStringAttribute(&node, "texID", object.name);
    if (Xml::hasAttribute(&node, "texAuraID")) {
        object.texAuraID = Xml::getStringAttribute(&node, "texAuraID");
        // An empty texAuraID means no aura, so the bare "#" is not looked up.
        object.auraTexture = object.texAuraID.empty() ? nullptr : getSceneTexture("#" + object.texAuraID);
        object.posAura = IPoint(node.first_node("posAura"));
    }
    if (readBuyPause) {
        object.buyPause = Xml::getFloatAttribute(&node, "buyPause", 0.0f);
        object.appearDelay = object.buyPause;
    }
}

// The returned node belongs to the document and can be used only while that document lives.
const rapidxml::xml_node<char>* FindGardenControl(Xml::ReadOnlyDocument& document, const char* kind,
                                                   const std::string& texID)
{
    const rapidxml::xml_node<char>* root = document.root();
    if (!root)
        return nullptr;
    for (const rapidxml::xml_node<char>* control = root->first_node(kind); control;
         control = control->next_sibling(kind))
        if (Xml::hasAttribute(control, "texID") && Xml::getStringAttribute(control, "texID") == texID)
            return control;
    return nullptr;
}

Render::Texture* ControlTexture(const rapidxml::xml_node<char>& control, const char* attribute)
{
    if (!Xml::hasAttribute(&control, attribute))
        return nullptr;
    return getSceneTexture("#" + Xml::getStringAttribute(&control, attribute));
}

bool OpaqueAround(Render::Texture& picture, const IPoint& p, int distance)
{
    // The point p itself is not tested: (10, 10) with distance 5 probes (5, 10), (15, 10), (10, 5)
    // and (10, 15).
    return picture.hitTest(p.x - distance, p.y) && picture.hitTest(p.x + distance, p.y) &&
           picture.hitTest(p.x, p.y - distance) && picture.hitTest(p.x, p.y + distance);
}

// With offset 20, object x 100.6 and scene x 130, the sum 120.6 is cut to 120 and the local x is
// 10.
IPoint PictureLocal(const GardenObject& object, const IPoint& offset, const IPoint& scenePoint)
{
    // The object's place comes from a file: the difference is taken wide and saturates.
    return IPoint(math::saturateToInt(static_cast<std::int64_t>(scenePoint.x)
                                      - truncatedCoordinate(static_cast<float>(offset.x) + object.x)),
                  math::saturateToInt(static_cast<std::int64_t>(scenePoint.y)
                                      - truncatedCoordinate(static_cast<float>(offset.y) + object.y)));
}

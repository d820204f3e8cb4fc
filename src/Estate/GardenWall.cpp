/*
 * Loads the settings file anew for each wall built and passes the first entry to the base class,
 * or logs the reason and leaves the base's values untouched.
 */
#include "Estate/GardenWall.h"

#include <rapidxml.hpp>

#include "Estate/DecorationXml.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/ReadOnlyDocument.h"

GardenWall::GardenWall(const rapidxml::xml_node<char>& node, std::string objectName)
    : RevealedWall(node, std::move(objectName))
{
    Xml::ReadOnlyDocument document;
    if (!document.load(kSettingsFile) || !document.root()) {
        logOnce(std::string("Garden walls: \"") + kSettingsFile + "\" could not be read; the walls keep their defaults");
        return;
    }
    const rapidxml::xml_node<char>* walls = document.root()->first_node("Walls");
    // These nodes belong to document, which ends with the constructor, so ReadWallSettings has to
    // take what it needs before then.
    const rapidxml::xml_node<char>* settings = walls ? walls->first_node("Wall") : nullptr;
    if (!settings) {
        logOnce(std::string("Garden walls: \"") + kSettingsFile + "\" has no \"Walls\" with a \"Wall\"; the walls keep their defaults");
        return;
    }
    ReadWallSettings(*settings);
}

void GardenWall::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Wall"); }

/*
 * Varies the pergola's appearance by starting its own named effect as growth begins, even without
 * a pause, and leaves the growth itself to the base class.
 */
#include "Estate/GardenPorch.h"

#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/DecorationXml.h"
#include "Xml/Attributes.h"

GardenPorch::GardenPorch(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenPergola(node, std::move(objectName)), effName(Xml::getStringAttribute(&node, "effName"))
{
}

void GardenPorch::UpdateAppearing(float dt)
{
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        return;
    }
    if (!appearEffect && !effName.empty())
        appearEffect = startEffect(effName, IPoint(pictureSize().width / 2, 20));
    GrowWithRisingEffect(dt);
}

void GardenPorch::WriteXml(TiXmlElement* element)
{
    // Calls GardenObject's version directly, because GardenPergola's would write the element as a
    // "Pergola".
    GardenObject::WriteXml(element);
    element->SetAttribute("type", "Porch");
    element->SetAttribute("effName", effName);
    element->SetAttribute("texID", texID);
    if (!texAuraID.empty())
        element->SetAttribute("alphaAura", FloatToString(alphaAura));
    WriteAuraXml(*this, element);
}

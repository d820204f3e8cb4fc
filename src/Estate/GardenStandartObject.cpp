/*
 * Adds three things to the plain picture object: silence while the trigger is pending, a choice of
 * reveal direction and a separate pace for the reveal. The progress itself is still stepped by the
 * inherited code.
 */
#include "Estate/GardenStandartObject.h"

#include <algorithm>

#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Render/Draw2D.h"
#include "Xml/Attributes.h"

GardenStandartObject::GardenStandartObject(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)),
      localTimeScale(Xml::getFloatAttribute(&node, "local_time_scale", 1.0f)),
      fromTop(Xml::getStringAttribute(&node, "fromTop") == "true")
{
}

void GardenStandartObject::Draw()
{
    if (triggerState == kTriggerPending)
        return;
    GardenStaticTexture::Draw();
}

void GardenStandartObject::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    // The scale changes how much is shown, not how long the appearance lasts. With a scale of 2, a
    // progress of 0.3 shows 0.6 of the picture, and from 0.5 on the cap keeps it whole.
    const float filled = std::min(appearProgress * localTimeScale, 1.0f);
    if (texture) {
        if (fromTop)
            Render::DrawTextureRevealTopToBottom(texture, FPoint(0.0f, 0.0f), filled, 10.0f);
        else
            Render::DrawTextureRevealBottomToTop(texture, FPoint(0.0f, 0.0f), filled, 10.0f);
    }
    popPlace();
}

void GardenStandartObject::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    element->SetAttribute("local_time_scale", FloatToString(localTimeScale));
    if (fromTop)
        element->SetAttribute("fromTop", "true");
}

#pragma once
// The standard decoration ("StandartObject"): a picture revealed from its bottom edge up, or from its
// top edge down with fromTop="true", at local_time_scale times the appearance's own speed. While its
// story trigger is pending nothing of it is drawn, children and effects included.
#include "Estate/GardenStaticTexture.h"

class GardenStandartObject : public GardenStaticTexture
{
public:
    GardenStandartObject(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    void WriteXml(TiXmlElement* element) override;

    float localTimeScale = 1.0f;   // "local_time_scale"; unreadable text gives 0
    bool fromTop = false;          // "fromTop" is exactly "true"
};

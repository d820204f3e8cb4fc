#pragma once
// A still lantern picture (type "OtherLantern") with the lanterns' light at a configured point
// ("effPos", relative to the object): a click in its rectangle switches the light. Everything else
// is the static texture's; it grows up from its foot when bought. The light is not saved.
#include "Estate/GardenStaticTexture.h"
#include "Estate/LanternLights.h"

class GardenOtherLantern : public GardenStaticTexture
{
public:
    GardenOtherLantern(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenOtherLantern() override;

    // The picture and, when lit, the light; not the idle effect nor the children.
    void Draw() override;
    // The picture revealed from its bottom up to the progress.
    void DrawAppearing() override;
    // The standard step at speed 1.
    void UpdateAppearing(float dt) override;
    bool MouseDown(const IPoint& pos) override;
    bool IsActiveUnderMouse() override;
    // Takes a pause (-1000: the configured buyPause).
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    LanternLights lights;
    IPoint effPos;
};

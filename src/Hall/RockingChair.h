#pragma once
// The rocking chair the butler sits in: free, being taken ("GetChair") or occupied ("SitChair";
// then his own animation shows the chair, so it is not drawn) until "StandChair". It has no
// gradual appearance: bought, it shows once the purchase's pause is over.
#include "Estate/GardenObject.h"

class RockingChair : public GardenObject
{
public:
    enum ChairState { kFree = 0, kBeingTaken = 1, kOccupied = 2 };

    RockingChair(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    // Nothing: the chair simply shows when the pause is over.
    void DrawAppearing() override {}
    // The picture, whatever the state (the editor's selection).
    void DrawBlinking() override;
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // Over the picture's opaque pixels, children not asked.
    void MouseMove(const IPoint& pos) override;
    IRect GetRect() override;
    void AcceptMessage(const Message& message) override;
    void Reset(bool appear, float pause) override;
    // Always at the chair's home place (256, 291), wherever it stands now.
    void WriteXml(TiXmlElement* element) override;

    static constexpr float kHomeX = 256.0f;
    static constexpr float kHomeY = 291.0f;

    std::string pictureId;
    Render::Texture* picture = nullptr;   // the resource manager's
    int chairState = kFree;

private:
    void drawPicture();
};

#pragma once
// A plain picture ("lpStaticTexture") that scripts and scenes drive by message: its picture and
// number ("SetTexture"), its number and mirror switch ("SetProject"), and a hide of ten seconds when
// the shop's purchase lands near it ("SetBuyingFromStore"). No aura, effects, highlight or children
// drawing. texID="NoTex" makes one without a picture, which ignores the picture messages.
#include "Estate/GardenObject.h"

class LP_StaticTexture : public GardenObject
{
public:
    LP_StaticTexture(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void Update(float dt) override;
    // Hidden for the delay, then shown all at once.
    void UpdateAppearing(float dt) override;
    IRect GetRect() override;
    void AcceptMessage(const Message& message) override;
    // "GetProject": the number as the integer parameter.
    Message QueryState(const Message& message) override;
    // A positive pause is the delay (buyPause stays); any other waits buyPause.
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    int project = 1;
    bool mirrored = false;
};

#pragma once
// A balloon of the end-of-game celebration: it hangs on a string tied at the object's place (x, y)
// and sways about its rest position "PosBubble" (relative to the tie), the string fastened to the
// picture's point "PosCenter". Both are required children of "AddParameters"; without them the
// balloon is inert and draws nothing. It takes no message and no mouse.
#include "Estate/GardenStaticTexture.h"
#include "math/IPoint.h"

class HallBubble : public GardenStaticTexture
{
public:
    HallBubble(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void Update(float dt) override;
    void MouseMove(const IPoint&) override {}
    void AcceptMessage(const Message&) override {}
    void WriteXml(TiXmlElement* element) override;

    // Where the balloon hangs at the current phase (the string's loose end).
    FPoint BubblePosition() const;
    bool IsInert() const { return inert; }

    IPoint PosCenter;
    IPoint PosBubble;
    float phase = 0.0f;

private:
    bool inert = false;
};

#pragma once
// The hall's bird cage: one picture (the element's "texID") revealed from the top when bought, with
// its bars drawn in front of the birds by a HallCageFront. It keeps the garden cage's spring, so the
// birds that land in it or leave it make it swing and sway with it (turning about its position,
// its anchors all being 0), but it is drawn unturned; its hover is the aura test of the picture
// kinds.
#include "Estate/GardenCage.h"

class HallCage : public GardenCage
{
public:
    // The picture's attributes only; no "AddParameters".
    HallCage(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    // Revealed from the top while the progress is below 1.
    void DrawAppearing() override;
    // Only for a time of 0 or less: the aura, pulsing.
    void DrawHighlighted(float time) override;
    // The picture at half alpha (the blinking phase never moves).
    void DrawBlinking() override;
    // Hover from the aura's opaque pixels.
    void MouseMove(const IPoint& pos) override;

    // A hook for a cage's extras: does nothing.
    virtual void CageHook(int, int, int);
    // The position, truncated.
    virtual IPoint GetPosition();
};

#pragma once
// The drum kit the butler plays: free, being taken ("GetDrums") or occupied ("SitDrums"; his own
// animation then shows the drums, so nothing of them is drawn, not even their effects) until
// "StandDrums". Bought, it grows up from the floor.
#include "Estate/GardenStaticTexture.h"

class Drums : public GardenStaticTexture
{
public:
    enum DrumsState { kFree = 0, kBeingTaken = 1, kOccupied = 2 };

    Drums(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    // Only the three drums messages.
    void AcceptMessage(const Message& message) override;

    int drumsState = kFree;
};

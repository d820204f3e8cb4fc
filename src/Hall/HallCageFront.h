#pragma once
// The hall cage's bars in front of its birds: the picture "#" + name drawn unturned at the cage's
// position, revealed from the top with the cage's progress while the cage appears; after the
// picture it draws the cage's effects (the cage itself does not).
#include "Estate/GardenCageFront.h"

class HallCage;

class HallCageFront : public GardenCageFront
{
public:
    HallCageFront(const std::string& name, HallCage& cage);

    // The picture at the cage's position, then the cage's effects.
    void Draw() override;
    // Revealed from the top with the cage's progress.
    void DrawAppearing() override;

    HallCage& hallCage;
};

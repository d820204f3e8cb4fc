#pragma once
// The bars of a bird cage drawn in front of the birds in it: an object of its own, named after its
// cage with "Front" appended, with the picture "#" + its name. It stands where the cage stands and
// sorts 150 lower than the cage, so that it is drawn over the cage and what perches inside; it
// turns with the cage, appears with it and answers the mouse with the cage's answers. The scene
// owns both; the front is always rebuilt from its cage ("CageFront" elements make nothing).
#include "Estate/GardenObject.h"

class GardenCage;

class GardenCageFront : public GardenObject
{
public:
    GardenCageFront(const std::string& name, GardenCage& cage);
    ~GardenCageFront() override;

    // Turned with the cage about its hanging point.
    void Draw() override;
    // Revealed from the top as the cage grows.
    void DrawAppearing() override;
    // The cage's highlight, with the time negated: the cage's own highlight call draws nothing.
    void DrawHighlighted(float time) override;
    bool IsUnderMouse() override;
    bool IsActiveUnderMouse() override;
    // The base attributes, "type" "CageFront" and its "texID".
    void WriteXml(TiXmlElement* element) override;

    GardenCage& cage;

protected:
    // The front picture revealed from the top with the cage's progress, at `origin`.
    void drawRevealedAt(const IPoint& origin);
};

#pragma once
// One row of the group editor's object pane: a scene object's id followed by its Russian names,
// drawn as a 250 x 20 bar at its position (relative to the pane origin), red while selected.
#include "math/IPoint.h"

#include <string>

class ISpyItem;

class ObjectEntry
{
public:
    ObjectEntry(const IPoint& position, ISpyItem* object);

    // The label: objectId, then "(", each Russian name followed by ";", then ")".
    void updateLabel();
    void Draw() const;
    // True when the pane point lies in the 200 x 20 rectangle that picks this entry.
    bool isHit(const IPoint& panePoint) const;

    bool selected = false;
    IPoint position;
    std::string label;
    ISpyItem* object; // not owned
};

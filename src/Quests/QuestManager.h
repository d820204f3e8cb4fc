#pragma once
// Stand-in for the running quest until the quest subsystem arrives: no quest ever runs, so the
// pointer stays null and the scenes draw no quest items of a running quest.
#include <vector>

class GardenObject;

namespace Quest {

class Manager
{
public:
    virtual ~Manager() = default;
    // Appends the scene objects of the running quest's items shown in the hall (or the shop).
    virtual void GetHallItems(std::vector<GardenObject*>& out) {}
};

// The running quest; null while none runs.
Manager* runningQuest();
void setRunningQuest(Manager* quest);

} // namespace Quest

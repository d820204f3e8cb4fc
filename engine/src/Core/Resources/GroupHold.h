#pragma once
// A counted hold on a resource group for something that shows now and then, such as a tutorial
// or a dialogue over a screen that does not list the group: its pictures and sounds are on the
// device while it shows, and go when the last holder lets go (layers holding the group count
// too). Holding again while held, or letting go while not, changes nothing. (Implemented beside
// the resource manager.)
#include <string>
#include <utility>

namespace Core {

class GroupHold
{
public:
    explicit GroupHold(std::string group) : group(std::move(group)) {}
    // Lets go of a hold still taken.
    ~GroupHold();
    GroupHold(const GroupHold&) = delete;
    GroupHold& operator=(const GroupHold&) = delete;

    void hold();
    void letGo();
    bool held() const { return holding; }

private:
    std::string group;
    bool holding = false;
};

} // namespace Core

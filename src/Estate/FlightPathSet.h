#pragma once
// A named group of perch segments for birds or butterflies, with six alternative point lists (one
// per look of the purchase whose name the set bears), the list in use and whether creatures may use
// the set at all. The scenes switch sets by name as purchases are previewed, bought and sold. Until
// the flight paths themselves arrive, a set is only that switch: no points are read or kept yet.
#include <string>

class FlightPathSet
{
public:
    FlightPathSet() = default;
    explicit FlightPathSet(std::string setName) : name(std::move(setName)) {}

    std::string GetName() const { return name; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }
    int GetActiveList() const { return activeList; }
    // A list outside 0..5 selects the nearest one: the queries read only those six.
    void SetActiveList(int list);

    static constexpr int kListCount = 6;

private:
    std::string name;
    int activeList = 0;
    bool enabled = false;
};

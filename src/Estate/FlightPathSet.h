#pragma once
// A named group of perch segments for birds or butterflies (a "Points" element of
// "Butterfly_Bird.xml"), with six alternative point lists, one per look of the purchase whose name
// the set bears. The scene enables a set and selects its active list as that purchase is bought,
// previewed and sold; every query reads the active list. Sets are values: the scenes keep them in
// vectors sorted by "Number", and birds address a set by its place there.
#include <string>
#include <vector>

#include "Estate/FlightPoint.h"
#include "math/Vector3.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

class FlightPathSet
{
public:
    FlightPathSet() = default;
    explicit FlightPathSet(std::string setName) : name(std::move(setName)) {}

    // One "Points" element: "Number", "name", "OtherPurchase" children ("num") and the points of
    // "Point0" … "Point5" into lists 0 … 5. The set starts disabled on list 0.
    void Load(const rapidxml::xml_node<char>& node);
    // The credits screen's form: the set's own number first among the other purchases, the
    // "Point1" points rescaled onto the screen into list 1, which becomes the active one.
    void LoadCreditsVariant(const rapidxml::xml_node<char>& node);

    std::string GetName() const { return name; }
    int GetNumber() const { return number; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }
    int GetActiveList() const { return activeList; }
    // A list outside 0..5 selects the nearest one: the queries read only those six.
    void SetActiveList(int list);
    // How many butterflies count the set as theirs; never below 0.
    int GetOccupants() const { return occupants; }
    void AddOccupant() { ++occupants; }
    void RemoveOccupant();

    int GetPointCount() const { return static_cast<int>(active().size()); }
    int GetOtherPurchaseCount() const { return static_cast<int>(otherPurchases.size()); }
    // Entry `index`; -1 draws an entry at random among those that are not the set's own number
    // (any entry while the set is enabled). kNoChoice when there is no such entry or the index is
    // out of range.
    int GetOtherPurchase(int index) const;
    // Enabled, with points in the active list.
    bool IsUsable() const;

    // A random point of the active list (never the last one chosen when there are two or more):
    // a place along it, or its end. The index goes to *outIndex when given. (0, 0, 0) with an
    // empty list.
    math::Vector3 GetRandomPoint(int* outIndex);
    math::Vector3 GetRandomEndPoint(int* outIndex);
    // A place of point `index` within 0.15 either side of the parameter t; (0, 0, 0) for an index
    // outside the list, which callers take as no place at all.
    math::Vector3 GetPointNear(float t, int index) const;
    // A bird's next hop along its perch: an end of point `index` (a random point for an index
    // outside the list) when it is within 20 units, otherwise 20 % to 40 % of the way there. The
    // position itself when the set is not usable.
    math::Vector3 GetNextPoint(const math::Vector3& from, int index) const;
    float GetSegmentLength(int index) const;
    // Empty for an index outside the list.
    std::string GetPointName(int index) const;

    static constexpr int kListCount = 6;
    static constexpr int kNoChoice = -1;

private:
    const std::vector<FlightPoint>& active() const { return lists[static_cast<std::size_t>(activeList)]; }
    bool validIndex(int index) const { return index >= 0 && index < GetPointCount(); }
    // Index of a random point, not lastIndex when there are two or more; -1 for an empty list.
    int chooseRandomIndex(int* outIndex);
    void readOtherPurchases(const rapidxml::xml_node<char>& node);

    std::vector<FlightPoint> lists[kListCount];
    std::vector<int> otherPurchases;
    std::string name;
    int number = 0;
    int activeList = 0;
    int lastIndex = 0;
    int occupants = 0;
    bool enabled = false;
};

// An integer attribute of "Butterfly_Bird.xml" read as "%d" reads it: leading digits count, text that
// is no number (or a missing attribute) reads 0.
int readDecimalAttribute(const rapidxml::xml_node<char>& node, const char* name);

// Sorts a group of sets by "Number", ascending (sets of equal number in any order), and logs once
// per group when the numbers do not run 0, 1, 2, … without gaps: birds and butterflies address the
// sets by their place in this order.
void SortFlightPathSets(std::vector<FlightPathSet>& sets, const std::string& groupName);

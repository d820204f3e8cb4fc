#pragma once
// What every estate character knows of its scene's path map: who it is on the map (person 1 the
// butler, 2 the dog), which map (garden or hall) and the path it is following. The path search
// itself comes with the path map.
#include <string>
#include <vector>

struct PathPoint
{
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    int direction = -1;
    float rate = 0.0f;
    float length = 0.0f;
};

class PersParent
{
public:
    PersParent(int personNumber, bool inGarden) : personNumber(personNumber), inGarden(inGarden) {}
    virtual ~PersParent() = default;

    // "Mebel" 0 ... "Tree" 19 (exact spelling); any other name is 20, reported when `report` is set.
    static int GetPurchaseType(const std::string& kind, bool report);
    // The name of a kind number; empty for 20 and anything outside the table.
    static std::string GetPurchaseName(int kind);

    int personNumber = 0;
    bool inGarden = true;
    // Set while the character follows a found path.
    bool walking = false;
    std::vector<PathPoint> pathPoints;
};

#pragma once
// The customers' desk: seats, ordered objects, the clock and the level money. A stand-in until the
// customers arrive: no customer sits at it, so it takes no click and draws nothing.
#include "Levels/LevelMoney.h"
#include "Levels/LevelTimer.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

class CustomersDesk
{
public:
    void Load(rapidxml::xml_node<char>* element) {}
    // Empties the seats before a level; "StartDesk" seats the first customers.
    void Reset() {}
    void Start() {}
    void Update(float dt) {}
    // A waiting customer's ordered object under the point (field coordinates) runs the find.
    bool Click(const IPoint& point)
    {
        clicksAsked.push_back(point);
        return takesClicks;
    }
    void MouseMove(const IPoint& point) {}
    void Draw() {}
    // The customers' own pass, drawn under the photo flash.
    void DrawCustomers() {}
    // A found object has reached its customer ("OnEndFlyItem"); counted until customers take it.
    void OnEndFlyItem(const std::string& objectId) { ++flightsEnded; }
    int getFlightsEnded() const { return flightsEnded; }
    // One random waiting customer's ordered object glitters.
    void GlitterRandomOrder() {}

    // The first customer's order: objects ordered and objects still to find (0 and 0: none).
    int firstOrderSize() const { return 0; }
    int firstOrderRemaining() const { return 0; }

    LevelMoney& getLevelMoney() { return money; }
    LevelTimer& getLevelTimer() { return timer; }

private:
    LevelMoney money;
    LevelTimer timer;
    int flightsEnded = 0;

public:
    // The stand-in's own: whether it takes clicks, and the points it was asked (tests).
    bool takesClicks = false;
    std::vector<IPoint> clicksAsked;
};

#pragma once
// A butterfly of the garden: it perches on a segment of one of the garden's butterfly sets, rests a
// few seconds with slowly moving wings, then flies an eased arc to a point of a set its set names
// among its "OtherPurchase" entries (used as places in the sorted group), or out through an edge of
// the screen when none of them is usable. A pointer within 10 units scares it off. A character can
// call it to a point and hold it there; one the butler called tells him "ButterflyIsSat" when it
// arrives. The credits screen flies the same butterflies over its own sets.
//
// Butterflies are values (the garden keeps them in a vector); a copy shares the scene's sets.
#include <string>
#include <vector>

#include "Estate/BaseButterfly.h"
#include "Estate/FlightPathSet.h"
#include "math/IPoint.h"

class Butterfly : public BaseButterfly
{
public:
    enum State { kPerched = 0, kFlying = 1, kTakingOff = 2, kFluttering = 4 };

    Butterfly(std::string name, std::vector<FlightPathSet>& sets, bool credits);
    Butterfly(const Butterfly& other) = default;
    Butterfly& operator=(const Butterfly&) = delete;
    ~Butterfly() override = default;

    void Update(float dt) override;
    // The hover scare.
    void MouseMove(const IPoint& pos) override;
    // On a random one of the first six sets (the first on the credits screen), at an away point.
    void Restart() override;
    // The butterfly's set `name` was switched: it leaves at its next update.
    virtual void OnSetChanged(const std::string& name);

    // Called to the point and held there (nothing when already held); it perches 100 s on arrival,
    // or flutters about the point.
    void CallTo(const IPoint& point, bool byPerson, bool flutterOnArrival);
    // Lets go when held by a call of the same kind; the butterfly leaves at its next update.
    void Release(bool byPerson);
    // The credits screen: on to the next set; a perched butterfly flutters, any other perches.
    void ToggleFlutter();

    math::Vector3 GetAwayPoint() const;
    void StartFlight();
    // Whole degrees, within one turn, the target on the near side of the start.
    void NormalizeHeadings();
    void OnArrive();

    std::vector<FlightPathSet>* sets = nullptr;   // the scene's
    int setIndex = 0;
    int state = kPerched;
    bool held = false;
    bool byPerson = false;
    bool flutterOnArrival = false;
    bool startled = false;
    float startledTimer = 0.0f;
    bool credits = false;

    // The first six sets are where butterflies start.
    static constexpr int kStartSets = 6;

private:
    FlightPathSet* setAt(int index) const;
    FlightPathSet* currentSet() const { return setAt(setIndex); }
    void leaveCurrentSet();
    void chooseDestination();
    bool anyOtherSetUsable(const FlightPathSet& set) const;
    void aimAt(const math::Vector3& to);
    void perchWithTimer(float seconds);
    void perchNow();
    void updatePerched(float dt);
    void updateTakingOff(float dt);
    void updateFlying(float dt);
    void updateFluttering(float dt);
    void flapFast(float dt);
};

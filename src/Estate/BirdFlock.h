#pragma once
// The birds of a scene (the "Birds" group of "Butterfly_Bird.xml"), kept by value in file order.
// The flock updates them, relays the mouse to them, switches them on per perch kind as purchases
// allow, and every 40 to 120 seconds sends up to three of them to one of its gathering places.
#include <string>
#include <vector>

#include "Estate/Bird.h"

class BirdFlock
{
public:
    BirdFlock() = default;

    // node: the "Birds" element; sets: the scene's bird sets, sorted by number. The scene's sets
    // and lists must outlive the birds.
    void Load(const rapidxml::xml_node<char>& node, std::vector<FlightPathSet>& sets,
              std::vector<GardenObject*>& leavesList, std::vector<GardenObject*>& cageList);
    void Update(float dt);
    // True when a bird took the press.
    bool MouseDown(const IPoint& pos);
    // True at the first bird under the mouse (later birds are not asked).
    bool MouseMove(const IPoint& pos);
    bool IsAnyUnderMouse() const;
    void SetPerchEnabled(bool on, int perchKind);
    // Whether a bird of that kind takes part (false when the flock has none).
    bool IsPerchEnabled(int perchKind) const;
    int GetBirdCount() const { return static_cast<int>(birds.size()); }
    // Null for an index outside the flock.
    Bird* GetBird(int index);
    void SetAlpha(float value);
    // With a name: the birds perched on the set of that name leave (see Bird::OnPerchSetChanged);
    // with an empty name every bird takes off.
    void NotifyPerchSet(const std::string& setName, bool flag);
    // The cage birds sit in the cage at once.
    void SitCageBirds();
    // The cage birds fly to the cage's gathering point (set 8, point 0).
    void CallToCage();

    std::vector<Bird> birds;
    float gatherTimer = 100.0f;
    std::vector<std::string> gatherNames;

private:
    void gather();
};

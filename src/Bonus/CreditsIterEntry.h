#pragma once
// One line of the credits' object timetable: when page `iteration` starts, the object `name` waits
// `pause` seconds, fades in over a third of a second, stays `timeOnScreen` seconds and fades out
// over a third of a second. The object's own clock runs only from the end of the pause.
#include <string>

class GardenObject;

class CreditsIterEntry
{
public:
    enum State { kIdle = 0, kArriving = 1, kShown = 2, kLeaving = 3 };

    // Arriving, from the start of the pause; a character ("LittlePeople…" or "Dog…") begins its
    // animations again.
    void Start(GardenObject& object);
    void Update(float dt, GardenObject& object);
    // Placed at (x, y) unless it is the butler or the dog themselves, then drawn at its alpha.
    void Draw(GardenObject& object) const;

    std::string name;
    int iteration = 0;
    float pause = 0.0f;
    float timeOnScreen = 0.0f;
    float alpha = 0.0f;
    int x = 0;
    int y = 0;
    float timer = 0.0f;
    int state = kIdle;
};

#pragma once
// The characters scripts act on: the current butler and the current dog, which "SelectGarden" and
// "SelectHall" take from the characters the garden and the hall recorded when they made them. All
// four may be missing; a character its scene destroyed reads as missing.
#include "math/IPoint.h"

class Dog;
class LittlePeople;
class Message;

namespace ScriptCharacters {

// The garden and the hall record their characters here (null when they have none).
void RecordGardenCharacters(LittlePeople* butler, Dog* dog);
void RecordHallCharacters(LittlePeople* butler, Dog* dog);

void SelectGarden();
// A butler made or asked for his logic becomes the current one.
void SetCurrentButler(LittlePeople* butler);
// A dog made or asked for its logic becomes the current one.
void SetCurrentDog(Dog* dog);
void SelectHall();
LittlePeople* currentButler();
// The characters the hall and the garden recorded (null when missing), whatever is current.
LittlePeople* hallButler();
Dog* hallDog();
LittlePeople* gardenButler();
Dog* gardenDog();
Dog* currentDog();
// The message goes to the current butler's AcceptMessage; false (nothing sent) without one. For the
// estate's objects, which tell him things without knowing his class.
bool SendToCurrentButler(const Message& message);
// The current butler sees a press on an estate scene first; true when he keeps it (he is on the
// phone, or the main menu is over the scene), and the scene then takes none. False without one.
bool ButlerKeepsScenePress(const IPoint& pos);
// The current butler is the hall's (false without one).
bool IsHall();

// Forgets every character (tests, shut-down).
void reset();

} // namespace ScriptCharacters

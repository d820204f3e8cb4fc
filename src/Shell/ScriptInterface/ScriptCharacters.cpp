/*
 * Keeps three butler-and-dog pairs: the garden's, the hall's and the current one. Scenes record
 * theirs, a select call copies one into the current pair, and script actions then read that.
 */
#include "Shell/ScriptInterface/ScriptCharacters.h"

#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"

namespace ScriptCharacters {

namespace {

struct Pair
{
    CharacterRef<LittlePeople> butler;
    CharacterRef<Dog> dog;
};

// Guarded by the script lock, as every caller runs under it.
Pair garden, hall, current;

} // namespace

void RecordGardenCharacters(LittlePeople* butler, Dog* dog)
{
    garden = {butler, dog};
}

void RecordHallCharacters(LittlePeople* butler, Dog* dog)
{
    hall = {butler, dog};
}

// This is a copy: characters the garden records later become current only after another select,
// and SetCurrentButler leaves the garden's pair untouched.
void SelectGarden()
{
    current = garden;
}

void SelectHall()
{
    current = hall;
}

void SetCurrentButler(LittlePeople* butler)
{
    current.butler = butler;
}

void SetCurrentDog(Dog* dog)
{
    current.dog = dog;
}

LittlePeople* hallButler() { return hall.butler.get(); }
Dog* hallDog() { return hall.dog.get(); }
LittlePeople* gardenButler() { return garden.butler.get(); }
Dog* gardenDog() { return garden.dog.get(); }

LittlePeople* currentButler()
{
    return current.butler.get();
}

bool SendToCurrentButler(const Message& message)
{
    LittlePeople* butler = currentButler();
    if (butler)
        butler->AcceptMessage(message);
    return butler != nullptr;
}

// The phone state is read after the press is delivered, so the answer reflects what the press
// itself changed.
bool ButlerKeepsScenePress(const IPoint& pos)
{
    LittlePeople* butler = currentButler();
    if (!butler)
        return false;
    butler->OnSceneMouseDown(pos);
    return butler->IsInPhoneDialog();
}

Dog* currentDog()
{
    return current.dog.get();
}

// Without the null test, a missing current butler would equal a missing hall butler and read as
// the hall.
bool IsHall()
{
    LittlePeople* butler = currentButler();
    return butler && butler == hall.butler.get();
}

void reset()
{
    garden = hall = current = Pair();
}

} // namespace ScriptCharacters

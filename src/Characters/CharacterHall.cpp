#include "Characters/CharacterHall.h"

namespace {

// Main thread only, as the hall itself.
CharacterHall* registeredHall = nullptr;

} // namespace

CharacterHall* characterHall() { return registeredHall; }

void setCharacterHall(CharacterHall* hall) { registeredHall = hall; }

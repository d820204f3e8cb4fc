/*
 * Keeps one global pointer to the current hall and marks a message's publisher for as long as the
 * hall handles it.
 */
#include "Characters/CharacterHall.h"

#include <algorithm>

namespace {

// Main thread only, as the hall itself.
CharacterHall* registeredHall = nullptr;

} // namespace

CharacterHall* characterHall() { return registeredHall; }

void setCharacterHall(CharacterHall* hall) { registeredHall = hall; }

void PassToHall(const Message& message, std::vector<std::string>& passing)
{
    CharacterHall* hall = characterHall();
    if (!hall)
        return;
    const std::string name = message.getPublisher();
    passing.push_back(name);
    hall->AcceptMessage(message);
    // Removes a single entry, so when calls nest under the same name the outer call's mark
    // survives.
    passing.erase(std::find(passing.begin(), passing.end(), name));
}

bool IsPassingToHall(const std::vector<std::string>& passing, const std::string& name)
{
    return std::find(passing.begin(), passing.end(), name) != passing.end();
}

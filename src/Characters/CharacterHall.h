#pragma once
// What the characters ask of the current hall, which lies above them: the states of its purchases
// and its message handling (the hall routes the estate's messages, also while a character walks
// in the garden). The hall registers itself while it exists; tests register a fake.
#include "Core/App/Message.h"

class CharacterHall
{
public:
    virtual ~CharacterHall() = default;
    // 0 not bought, k while variant k is shown; 0 for an index that names no purchase.
    virtual int GetPurchaseState(int index) const = 0;
    virtual void AcceptMessage(const Message& message) = 0;
};

// The registered hall, or null.
CharacterHall* characterHall();
// Null unregisters.
void setCharacterHall(CharacterHall* hall);

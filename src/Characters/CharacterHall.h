#pragma once
// What the characters ask of the current hall, which lies above them: the states of its purchases
// and its message handling (the hall routes the estate's messages, also while a character walks
// in the garden). The hall registers itself while it exists; tests register a fake.
#include "Core/App/Message.h"

#include <string>
#include <vector>

namespace GUI {
class Widget;
}

// Where a character walks to: a point of the hall and the way he faces there.
struct HallWalkPoint
{
    int x = 417;
    int y = 256;
    int arrow = 0;
    // False when the hall has no such position or point set (it has reported it).
    bool found = true;
};

class CharacterHall
{
public:
    virtual ~CharacterHall() = default;
    // 0 not bought, k while variant k is shown; 0 for an index that names no purchase.
    virtual int GetPurchaseState(int index) const = 0;
    virtual void AcceptMessage(const Message& message) = 0;
    // Whether it rains in the hall's scene (the butler does not rock in his chair then).
    virtual bool IsRain() { return false; }
    // The point of a named walk position in the look its purchase shows, from the named group of
    // points (any group when empty); not found when the hall has none.
    virtual HallWalkPoint GetHallPosition(const std::string&, const std::string&) { return HallWalkPoint{417, 256, 0, false}; }
    // The widget that owns the butler's phone dialogues (the hall screen); null for none.
    virtual GUI::Widget* DialogOwner() { return nullptr; }
    // Ends the hall's rain at once.
    virtual void FinishRain() {}
    // Whether the dog's bone lies on the hall's floor, and freezing its eating.
    virtual bool HasBone() const { return false; }
    virtual void PauseBone() {}
    // Whether the dog is on the scene (the hall updates him); one who is not never answers a talk.
    virtual bool DogOnScene() const { return true; }
};

// The registered hall, or null.
CharacterHall* characterHall();
// Null unregisters.
void setCharacterHall(CharacterHall* hall);

// The hall hands the messages it does not know to every character, the sender included. A
// character passes such a message on through here: while the hall handles it, its name is in
// `passing`, so the sender can tell the message coming back to it (IsPassingToHall) and not pass it
// again. Nothing happens without a hall.
void PassToHall(const Message& message, std::vector<std::string>& passing);
bool IsPassingToHall(const std::vector<std::string>& passing, const std::string& name);

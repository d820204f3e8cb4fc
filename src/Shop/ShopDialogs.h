#pragma once
// What the shop asks of the characters: its two dialogue lists (the one before a level, which also
// plays the end-game dialogue, and the quests' one) and the butler. The game's shop uses the
// characters' dialogue container and the current butler; tests give it recording fakes.
#include <memory>
#include <string>

#include "Core/App/Message.h"
#include "math/IPoint.h"

namespace GUI {
class Widget;
}

// One dialogue file's scripted dialogues with their speech window.
class ShopDialogs
{
public:
    virtual ~ShopDialogs() = default;

    // Reads the dialogue file; the owner gets "OnKillDialog" when a dialogue ends.
    virtual void Load(GUI::Widget* owner, const std::string& file) = 0;
    // endFunction: a global Lua function run at the dialogue's end (empty for none); shadeAlpha
    // 0..255 of the black shade behind it.
    virtual void StartDialog(const std::string& name, const std::string& endFunction, int shadeAlpha) = 0;
    // Drops the pending end function and closes the running dialogue.
    virtual void ResetDialog() = 0;
    virtual bool IsActive() const = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void MouseMove(const IPoint& point) = 0;
    virtual void MouseDown(const IPoint& point) = 0;
};

// The butler of the current-butler pointer.
class ShopButler
{
public:
    virtual ~ShopButler() = default;

    virtual bool Exists() = 0;
    // His message handler: "ResetDialog" (a phone call cut short), "EndTutorial".
    virtual void AcceptMessage(const Message& message) = 0;
    // Where he stands in the scene; (0, 0) without a butler.
    virtual IPoint GetPosition() = 0;
    // Queues a wait of that many seconds.
    virtual void Wait(float seconds) = 0;
    // Starts the named phone dialogue after wait seconds, first placing him at one of his phone
    // points when asked; an unknown dialogue is logged and no call is made. True when the call is
    // made.
    virtual bool StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom) = 0;
};

// The dialogue container of the characters.
std::unique_ptr<ShopDialogs> MakeShopDialogs();

// The butler that exists now, looked up on every call; without one a call does nothing (the first
// dropped message of each name is logged).
class CurrentShopButler : public ShopButler
{
public:
    bool Exists() override;
    void AcceptMessage(const Message& message) override;
    IPoint GetPosition() override;
    void Wait(float seconds) override;
    bool StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom) override;
};

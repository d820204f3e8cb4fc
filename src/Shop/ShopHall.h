#pragma once
// What the shop asks of the hall under it: the purchase model (which purchases are bought and which
// look is shown), the mouse it does not use itself, the message protocol ("Buy", "SetActivePurchase"
// and every message the shop does not know), the rain, the characters' pause and release and the snapshot of the
// room. The game's shop talks to the hall that exists now (CurrentShopHall), tests to a recording
// fake.
#include "Core/App/Message.h"
#include "math/IPoint.h"

class ShopHall
{
public:
    virtual ~ShopHall() = default;

    // True when the hall took the press.
    virtual bool MouseDown(const IPoint& point) = 0;
    virtual void MouseUp(const IPoint& point) = 0;
    // (-1, -1): nothing is under the mouse.
    virtual void MouseMove(const IPoint& point) = 0;
    virtual void MouseWheel(int amount) = 0;
    // False while the hall editor is on or the butler is busy: the shop then hands its mouse to the
    // hall and leaves its panels undrawn.
    virtual bool CanShopTakeInput() = 0;
    // 0 when not bought, else the number of the look shown.
    virtual int GetPurchaseState(int index) = 0;
    // The design preview's look when one is set, else the purchase state.
    virtual int GetShownPurchaseState(int index) = 0;
    // How many looks the purchase can be bought in (0 for a purchase the hall lacks); -1 when there
    // is no hall to ask.
    virtual int GetLookCount(int index) = 0;
    virtual int CountBoughtPurchases() = 0;
    virtual void FinishRain() = 0;
    virtual void PauseCharacters() = 0;
    // Lets the characters go again (the pop-up that paused them is done).
    virtual void ResumeCharacters() = 0;
    virtual void DrawSnapshotObjects() = 0;
    virtual void AcceptMessage(const Message& message) = 0;
    // "GetDesignActivePurchase", "GetDesignActiveObject".
    virtual Message QueryState(const Message& question) = 0;
};

// The hall of the current-hall pointer, looked up on every call. Without a hall a call does nothing
// and answers 0, false or an empty message; the first dropped call of each name (a message's
// publisher for AcceptMessage and QueryState) is logged.
class CurrentShopHall : public ShopHall
{
public:
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int amount) override;
    bool CanShopTakeInput() override;
    int GetPurchaseState(int index) override;
    int GetShownPurchaseState(int index) override;
    int GetLookCount(int index) override;
    int CountBoughtPurchases() override;
    void FinishRain() override;
    void PauseCharacters() override;
    void ResumeCharacters() override;
    void DrawSnapshotObjects() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& question) override;
};

#pragma once
// What the shop asks of the garden under it: while the layer "Hall" is not on screen the garden gets
// the mouse the shop does not use, and the shop's developer keys and a few notices reach it as
// messages. The game's shop talks to the garden that exists now (CurrentShopGarden), tests to a
// recording fake.
#include "Core/App/Message.h"
#include "math/IPoint.h"

class ShopGarden
{
public:
    virtual ~ShopGarden() = default;

    // What the garden answers is not the shop's concern.
    virtual void MouseDown(const IPoint& point) = 0;
    virtual void MouseUp(const IPoint& point) = 0;
    virtual void MouseMove(const IPoint& point) = 0;
    virtual void AcceptMessage(const Message& message) = 0;
};

// The garden of the current-garden pointer, looked up on every call. Without a garden a call does
// nothing; the first dropped call of each name (a message's publisher for AcceptMessage) is logged.
class CurrentShopGarden : public ShopGarden
{
public:
    void MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
};

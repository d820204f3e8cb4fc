#pragma once
// What scripts ask of the garden. The garden registers itself when it exists; until then a neutral
// garden answers: each operation logs once and gives false, 0 or nothing.
#include "Core/App/Message.h"

class GardenScriptLink
{
public:
    virtual ~GardenScriptLink() = default;
    virtual void AcceptMessage(const Message& message);
    virtual bool IsRain();
    virtual bool IsPowerRain();   // the current strength is above 0.2
    virtual void StartRain(float duration, float progress, float strength);
    // Ends the garden's rain at once; the neutral garden has none.
    virtual void FinishRain() {}
    // 1 + the index of a purchase of that class, 0 when the class is empty.
    virtual int GetRandomGoodPurchase();
    virtual int GetRandomVeryGoodPurchase();
    virtual int GetRandomBadPurchase();
    virtual int GetRandomBadPurchaseFrom4();
};

GardenScriptLink& gardenScriptLink();
void setGardenScriptLink(GardenScriptLink* garden);

#pragma once
// What scripts ask of the hall. The hall registers itself when it exists; until then (and after it
// unregisters) a neutral hall answers: each operation logs once and gives false, 0 or nothing.
#include <string>

#include "Core/App/Message.h"

class HallScriptLink
{
public:
    virtual ~HallScriptLink() = default;
    virtual void AcceptMessage(const Message& message);
    virtual bool IsRain();
    virtual float GetRainProgress();   // 0..1
    virtual float GetRainSpeed();      // progress per second
    virtual float GetRainStrength();   // the strength the rain was started with
    virtual void StartRain(float duration, float progress, float strength);
    virtual bool IsKaminOn();
    virtual bool IsLanternOn(const std::string& lantern);
    virtual int GetPurchaseStateByName(const std::string& kind);
    virtual void SetNewPurchases(int progress);
    // With a non-empty person the dialogue tree starts with that partner, else with the butler alone.
    virtual void StartDialog(const std::string& dialog, int value, const std::string& person);
};

// The registered hall, or the neutral one.
HallScriptLink& hallScriptLink();
// Null unregisters.
void setHallScriptLink(HallScriptLink* hall);

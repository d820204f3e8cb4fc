/*
 * Routes what scripts ask of the hall to the registered hall, or to a plain HallScriptLink whose
 * methods log and answer with zeros. A registered hall that leaves a method without an override
 * gets that same logging answer.
 */
#include "Shell/ScriptInterface/HallScriptLink.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

HallScriptLink* registeredHall = nullptr;

// The prefix keeps the once-only log lines apart: "Hall::IsRain" and "Garden::IsRain" are
// different texts, so each gets its own line.
void hallUnavailable(const char* operation)
{
    reportUnavailable(std::string("Hall::") + operation);
}

} // namespace

void HallScriptLink::AcceptMessage(const Message&) { hallUnavailable("AcceptMessage"); }
bool HallScriptLink::IsRain()
{
    hallUnavailable("IsRain");
    return false;
}
float HallScriptLink::GetRainProgress()
{
    hallUnavailable("GetRainProgress");
    return 0.0f;
}
float HallScriptLink::GetRainSpeed()
{
    hallUnavailable("GetRainSpeed");
    return 0.0f;
}
float HallScriptLink::GetRainStrength()
{
    hallUnavailable("GetRainStrength");
    return 0.0f;
}
void HallScriptLink::StartRain(float, float, float) { hallUnavailable("StartRain"); }
bool HallScriptLink::IsKaminOn()
{
    hallUnavailable("IsKaminOn");
    return false;
}
bool HallScriptLink::IsLanternOn(const std::string&)
{
    hallUnavailable("IsLanternOn");
    return false;
}
int HallScriptLink::GetPurchaseStateByName(const std::string&)
{
    hallUnavailable("GetPurchaseStateByName");
    return 0;
}
void HallScriptLink::SetNewPurchases(int) { hallUnavailable("SetNewPurchases"); }
void HallScriptLink::StartDialog(const std::string&, int, const std::string&) { hallUnavailable("StartDialog"); }

// Chosen anew at each call; a reference kept across setHallScriptLink would still lead to the
// previous hall.
HallScriptLink& hallScriptLink()
{
    static HallScriptLink neutralHall;
    return registeredHall ? *registeredHall : neutralHall;
}

void setHallScriptLink(HallScriptLink* hall)
{
    registeredHall = hall;
}

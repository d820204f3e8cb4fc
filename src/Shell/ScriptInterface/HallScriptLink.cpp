#include "Shell/ScriptInterface/HallScriptLink.h"

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

HallScriptLink* registered = nullptr;

void neutral(const char* operation)
{
    reportUnavailable(std::string("Hall::") + operation);
}

} // namespace

void HallScriptLink::AcceptMessage(const Message&) { neutral("AcceptMessage"); }
bool HallScriptLink::IsRain()
{
    neutral("IsRain");
    return false;
}
float HallScriptLink::GetRainProgress()
{
    neutral("GetRainProgress");
    return 0.0f;
}
float HallScriptLink::GetRainSpeed()
{
    neutral("GetRainSpeed");
    return 0.0f;
}
void HallScriptLink::StartRain(float, float, float) { neutral("StartRain"); }
bool HallScriptLink::IsKaminOn()
{
    neutral("IsKaminOn");
    return false;
}
bool HallScriptLink::IsLanternOn(const std::string&)
{
    neutral("IsLanternOn");
    return false;
}
int HallScriptLink::GetPurchaseStateByName(const std::string&)
{
    neutral("GetPurchaseStateByName");
    return 0;
}
void HallScriptLink::SetNewPurchases(int) { neutral("SetNewPurchases"); }
void HallScriptLink::StartDialog(const std::string&, int, const std::string&) { neutral("StartDialog"); }

HallScriptLink& hallScriptLink()
{
    static HallScriptLink neutralHall;
    return registered ? *registered : neutralHall;
}

void setHallScriptLink(HallScriptLink* hall)
{
    registered = hall;
}

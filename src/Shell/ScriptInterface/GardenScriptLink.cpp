#include "Shell/ScriptInterface/GardenScriptLink.h"

#include <string>

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

GardenScriptLink* registered = nullptr;

int neutral(const char* operation)
{
    reportUnavailable(std::string("Garden::") + operation);
    return 0;
}

} // namespace

void GardenScriptLink::AcceptMessage(const Message&) { neutral("AcceptMessage"); }
bool GardenScriptLink::IsRain() { return neutral("IsRain") != 0; }
bool GardenScriptLink::IsPowerRain() { return neutral("IsPowerRain") != 0; }
void GardenScriptLink::StartRain(float, float, float) { neutral("StartRain"); }
int GardenScriptLink::GetRandomGoodPurchase() { return neutral("GetRandomGoodPurchase"); }
int GardenScriptLink::GetRandomVeryGoodPurchase() { return neutral("GetRandomVeryGoodPurchase"); }
int GardenScriptLink::GetRandomBadPurchase() { return neutral("GetRandomBadPurchase"); }
int GardenScriptLink::GetRandomBadPurchaseFrom4() { return neutral("GetRandomBadPurchaseFrom4"); }

GardenScriptLink& gardenScriptLink()
{
    static GardenScriptLink neutralGarden;
    return registered ? *registered : neutralGarden;
}

void setGardenScriptLink(GardenScriptLink* garden)
{
    registered = garden;
}

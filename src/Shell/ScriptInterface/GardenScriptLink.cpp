/*
 * Lets scripts call the garden whether or not one is registered: the base-class methods double as
 * the neutral garden's answers, and gardenScriptLink chooses between the two objects at each call.
 */
#include "Shell/ScriptInterface/GardenScriptLink.h"

#include <string>

#include "Shell/ScriptInterface/Unavailable.h"

namespace {

GardenScriptLink* registeredGarden = nullptr;

// The constant 0 serves both kinds of answer: "!= 0" turns it into false for the rain questions,
// and the purchase getters return it unchanged as "none".
int gardenUnavailable(const char* operation)
{
    reportUnavailable(std::string("Garden::") + operation);
    return 0;
}

} // namespace

void GardenScriptLink::AcceptMessage(const Message&) { gardenUnavailable("AcceptMessage"); }
bool GardenScriptLink::IsRain() { return gardenUnavailable("IsRain") != 0; }
bool GardenScriptLink::IsPowerRain() { return gardenUnavailable("IsPowerRain") != 0; }
void GardenScriptLink::StartRain(float, float, float) { gardenUnavailable("StartRain"); }
int GardenScriptLink::GetRandomGoodPurchase() { return gardenUnavailable("GetRandomGoodPurchase"); }
int GardenScriptLink::GetRandomVeryGoodPurchase() { return gardenUnavailable("GetRandomVeryGoodPurchase"); }
int GardenScriptLink::GetRandomBadPurchase() { return gardenUnavailable("GetRandomBadPurchase"); }
int GardenScriptLink::GetRandomBadPurchaseFrom4() { return gardenUnavailable("GetRandomBadPurchaseFrom4"); }

GardenScriptLink& gardenScriptLink()
{
    static GardenScriptLink neutralGarden;
    return registeredGarden ? *registeredGarden : neutralGarden;
}

// Only the pointer is kept, so a registered garden must outlive its registration.
void setGardenScriptLink(GardenScriptLink* garden)
{
    registeredGarden = garden;
}

/*
 * Forwards the shop's mouse and messages to whichever garden exists at the moment of the call.
 * Every method fetches the pointer anew through gardenFor and keeps it for that one call, so a
 * garden replaced between two calls leaves no stale pointer here.
 */
#include "Shop/ShopGarden.h"

#include <string>

#include "Garden/Garden.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

// The garden, or null after one log line for the call's name.
Garden* gardenFor(const std::string& what)
{
    Garden* garden = currentGarden();
    if (!garden)
        logOnce("Shop: no garden; \"" + what + "\" is dropped");
    return garden;
}

} // namespace

void CurrentShopGarden::MouseDown(const IPoint& point)
{
    if (Garden* garden = gardenFor("MouseDown"))
        garden->MouseDown(point);
}

void CurrentShopGarden::MouseUp(const IPoint& point)
{
    if (Garden* garden = gardenFor("MouseUp"))
        garden->MouseUp(point);
}

void CurrentShopGarden::MouseMove(const IPoint& point)
{
    if (Garden* garden = gardenFor("MouseMove"))
        garden->MouseMove(point);
}

void CurrentShopGarden::AcceptMessage(const Message& message)
{
    if (Garden* garden = gardenFor(message.getPublisher()))
        garden->AcceptMessage(message);
}

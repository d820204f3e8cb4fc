// The script functions about the estate: rain, the fireplace and lanterns, purchases and the shop's
// prices. Questions to the shop go to the widget "Shop" of the layer "Shop"; without it (a
// screensaver run, a test) the answer is empty and reads as 0.
#include "Shell/ScriptInterface/ScriptFunctions.h"

#include "Characters/PersParent.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Parse.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/GardenScriptLink.h"
#include "Shell/ScriptInterface/HallScriptLink.h"
#include "Shell/ScriptInterface/ShopQuery.h"
#include "math/Random.h"

namespace ScriptInterface {

namespace {

using Lua::def;
using S = const std::string&;

// Also false while there is no screen object at all, so callers may ask at any time.
bool gardenOnScreen()
{
    return Core::screen && Core::screen->isLayerOnScreen("Garden");
}

// In screensaver mode the price is a fixed 1000 and the shop is not asked. Otherwise the answer
// comes back as text in the message's publisher field and is parsed here.
int GetPrice(int number)
{
    if (gameInfo.IsScreenSaver())
        return 1000;
    return ParseInt(askShop(Message("GetPrice", IntToString(number))).getPublisher().c_str());
}

bool MakeTalkAboutSell(int minTime, int oneIn)
{
    const int draw = math::rand();
    // Lets roughly one call in oneIn through. With oneIn 4, a draw of 8191 gives 0.9999, which is
    // cut to 0 and goes on; 8192 gives 1 and ends with false. The random test comes first, so the
    // shop is asked only for the calls that pass.
    if (static_cast<int>(draw / 32768.0f * oneIn) != 0)
        return false;
    if (gameInfo.IsScreenSaver())
        return false;
    // The comparison is strict: for a minimum of 60, an answer of "60" is not enough.
    return minTime < ParseFloat(askShop(Message("GetGardenTime")).getPublisher().c_str());
}

// The progress text holds one character for each purchase, found by its type number, and anything
// except '0' counts as bought. With "0102", index 1 is true, index 2 is false, and index 4 lies
// past the end and is false. A negative type becomes a huge index in the cast and fails the same
// bounds test.
bool IsPurchaseExist(S kind)
{
    const std::string progress = gameInfo.GetGardenProgress();
    const std::size_t index = static_cast<std::size_t>(PersParent::GetPurchaseType(kind, true));
    return index < progress.size() && progress[index] != '0';
}

} // namespace

Lua::Scope EstateFunctions()
{
    // Asks the scene that is showing; when the garden is not on screen, the hall answers.
    return (def("IsRain", [] { return gardenOnScreen() ? gardenScriptLink().IsRain() : hallScriptLink().IsRain(); }),
            def("IsNotPowerRain", [] { return gardenScriptLink().IsRain() && !gardenScriptLink().IsPowerRain(); }),
            // A rain without speed has not run at all (no division by zero).
            def("GetLostTimeRain", [] {
                // Progress divided by speed gives the time already spent: progress 6 at speed 2 is
                // 3.
                const float speed = hallScriptLink().GetRainSpeed();
                return speed != 0.0f ? hallScriptLink().GetRainProgress() / speed : 0.0f;
            }),
            def("StartRain", [](float duration, float progress, float strength) {
                if (gardenOnScreen())
                    gardenScriptLink().StartRain(duration, progress, strength);
                // The hall's rain starts in both cases, with the same values. This matters to
                // GetLostTimeRain, which reads the hall alone.
                hallScriptLink().StartRain(duration, progress, strength);
            }),
            def("KaminIsOn", [] { return hallScriptLink().IsKaminOn(); }),
            def("LanternIsOn", [](S lantern) { return hallScriptLink().IsLanternOn(lantern); }),
            def("LP_GetPurchaseProgress", [](S kind) { return hallScriptLink().GetPurchaseStateByName(kind); }),
            def("SetNewPurchases", [](int progress) { hallScriptLink().SetNewPurchases(progress); }),
            def("IsPurchaseExist", [](S kind) { return IsPurchaseExist(kind); }),
            def("GetRandomGoodPurchase", [] { return gardenScriptLink().GetRandomGoodPurchase(); }),
            def("GetRandomVeryGoodPurchase", [] { return gardenScriptLink().GetRandomVeryGoodPurchase(); }),
            def("GetRandomBadPurchase", [] { return gardenScriptLink().GetRandomBadPurchase(); }),
            def("GetRandomBadPurchaseFrom4", [] { return gardenScriptLink().GetRandomBadPurchaseFrom4(); }),
            def("GetPrice", [](int number) { return GetPrice(number); }),
            def("MakeTalkAboutSell", [](int minTime, int oneIn) { return MakeTalkAboutSell(minTime, oneIn); }));
}

} // namespace ScriptInterface

/*
 * Turns the saved digit text into states, pairing character and purchase by index up to the
 * shorter of the two lengths. Bad input is logged and still yields a state, so a wrong character
 * never shifts the ones after it. The purchases are only read, and the result may be shorter than
 * their list, down to empty.
 */
#include "Estate/SceneProgress.h"

#include <algorithm>

#include "Core/Util/Log.h"

namespace {

int progressDigitState(const std::string& variable, char c, const ScenePurchase& purchase, std::size_t index,
                       bool capToLastLook)
{
    if (c < '0' || c > '9') {
        logError(variable + ": character " + std::to_string(index) + " is not a digit; purchase \"" +
                 purchase.name + "\" is taken as not bought");
        return 0;
    }
    const int state = c - '0';
    // With three specimens last is 2, so '5' gives 2 when capping and 5 otherwise. The max keeps
    // last at 0, not -1, for a purchase without specimens.
    const int last = std::max(0, specimenCount(purchase) - 1);
    if (state <= last)
        return state;
    if (!capToLastLook) {
        logError(variable + ": state " + std::to_string(state) + " of purchase \"" + purchase.name +
                 "\" is beyond its last look; it shows nothing");
        return state;
    }
    logError(variable + ": state " + std::to_string(state) + " of purchase \"" + purchase.name +
             "\" is beyond its last look; " + std::to_string(last) + " is shown");
    return last;
}

} // namespace

std::vector<int> ReadSceneProgress(const std::string& variable, const std::string& progress,
                                   const std::vector<ScenePurchase>& purchases, bool capToLastLook)
{
    // A new player's estate has no progress yet: every purchase keeps its state, and nothing is wrong.
    if (progress.empty() && !purchases.empty()) {
        logMessage(variable + " is empty (nothing bought yet): every purchase keeps its state");
        return {};
    }
    // An empty text for an empty purchase list also gets here; the sizes match, so nothing is
    // logged.
    if (progress.size() != purchases.size())
        logError(variable + " has " + std::to_string(progress.size()) + " digits for " +
                 std::to_string(purchases.size()) + " purchases; " +
                 (progress.size() < purchases.size() ? "the others keep their state" : "the rest is ignored"));
    std::vector<int> states;
    for (std::size_t i = 0; i < progress.size() && i < purchases.size(); ++i)
        states.push_back(progressDigitState(variable, progress[i], purchases[i], i, capToLastLook));
    return states;
}

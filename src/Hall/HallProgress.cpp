#include "Hall/HallProgress.h"

#include <algorithm>

#include "Core/Util/Log.h"

namespace {

const char* kProgressName = "GardenProgress";

int cappedState(char c, const ScenePurchase& purchase, std::size_t index)
{
    if (c < '0' || c > '9') {
        logError(std::string(kProgressName) + ": character " + std::to_string(index) +
                 " is not a digit; purchase \"" + purchase.name + "\" is taken as not bought");
        return 0;
    }
    const int state = c - '0';
    const int last = std::max(0, specimenCount(purchase) - 1);
    if (state > last) {
        logError(std::string(kProgressName) + ": state " + std::to_string(state) + " of purchase \"" +
                 purchase.name + "\" is beyond its last look; " + std::to_string(last) + " is shown");
        return last;
    }
    return state;
}

} // namespace

std::vector<int> ReadHallProgress(const std::string& progress, const std::vector<ScenePurchase>& purchases)
{
    if (progress.size() != purchases.size())
        logError(std::string(kProgressName) + " has " + std::to_string(progress.size()) + " digits for " +
                 std::to_string(purchases.size()) + " purchases; " +
                 (progress.size() < purchases.size() ? "the others keep their state" : "the rest is ignored"));
    std::vector<int> states;
    for (std::size_t i = 0; i < progress.size() && i < purchases.size(); ++i)
        states.push_back(cappedState(progress[i], purchases[i], i));
    return states;
}

std::string WriteHallProgress(const std::vector<ScenePurchase>& purchases)
{
    std::string progress;
    for (const ScenePurchase& purchase : purchases)
        progress += static_cast<char>('0' + std::clamp(purchase.state, 0, kLargestSavedState));
    return progress;
}

void ReportUnsavableSpecimens(const std::vector<ScenePurchase>& purchases)
{
    for (const ScenePurchase& purchase : purchases)
        if (specimenCount(purchase) > kLargestSavedState + 1)
            logError("Hall purchase \"" + purchase.name + "\" has " + std::to_string(specimenCount(purchase)) +
                     " looks; only the first " + std::to_string(kLargestSavedState + 1) + " can be saved");
}

/*
 * Keeps the states of the hall's purchases as text: reading hands the text to the shared scene
 * reader, and writing turns the states back into digits.
 */
#include "Hall/HallProgress.h"

#include <algorithm>

#include "Core/Util/Log.h"
#include "Estate/SceneProgress.h"

std::vector<int> ReadHallProgress(const std::string& progress, const std::vector<ScenePurchase>& purchases)
{
    return ReadSceneProgress("GardenProgress", progress, purchases, true);
}

std::string WriteHallProgress(const std::vector<ScenePurchase>& purchases)
{
    std::string progress;
    // Clamping holds a purchase to a single character, so a digit's place stays the purchase's
    // index; a state of 12 becomes '9'.
    for (const ScenePurchase& purchase : purchases)
        progress += static_cast<char>('0' + std::clamp(purchase.state, 0, kLargestSavedState));
    return progress;
}

std::string WriteHallProgress(const std::vector<ScenePurchase>& purchases, const std::string& saved)
{
    std::string progress = WriteHallProgress(purchases);
    // With "20315" saved and three purchases that write "210", the result is "21015".
    if (saved.size() > progress.size())
        progress += saved.substr(progress.size());
    return progress;
}

void ReportUnsavableSpecimens(const std::vector<ScenePurchase>& purchases)
{
    for (const ScenePurchase& purchase : purchases)
        if (specimenCount(purchase) > kLargestSavedState + 1)
            logError("Hall purchase \"" + purchase.name + "\" has " + std::to_string(specimenCount(purchase)) +
                     " looks; only the first " + std::to_string(kLargestSavedState + 1) + " can be saved");
}

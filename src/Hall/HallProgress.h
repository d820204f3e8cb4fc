#pragma once
// The saved hall: "GardenProgress" holds one decimal digit per hall purchase, in purchase order,
// the digit being the purchase's state (0 not bought, k specimen k shown). The text comes from the
// saved game, so it is checked as it is read: a character that is not a digit counts as 0, a state
// beyond the purchase's last specimen is capped to it, and a text shorter or longer than the
// purchase list is accepted as far as it goes; each of these is logged.
#include <string>
#include <vector>

#include "Estate/ScenePurchase.h"

// The largest state one digit can keep.
constexpr int kLargestSavedState = 9;

// The state of each purchase the text reaches, in order (at most one per purchase).
std::vector<int> ReadHallProgress(const std::string& progress, const std::vector<ScenePurchase>& purchases);

// One digit per purchase; a state outside 0 ... 9 (never made by the hall) is written within it.
std::string WriteHallProgress(const std::vector<ScenePurchase>& purchases);

// The progress to save over `saved`: one digit per purchase, then the saved digits beyond the
// purchase list. A hall that read fewer purchases than the player owns (a missing, unreadable or
// shortened purchases file) thus never erases the rest of the estate.
std::string WriteHallProgress(const std::vector<ScenePurchase>& purchases, const std::string& saved);

// Logs each purchase whose specimens cannot all be kept in one digit (more than ten).
void ReportUnsavableSpecimens(const std::vector<ScenePurchase>& purchases);

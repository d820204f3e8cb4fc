#pragma once
// A scene's saved progress: a text of one decimal digit per purchase, in purchase order, the digit
// being the purchase's state (0 not bought, k specimen k shown). The text comes from the saved game,
// so it is checked as it is read: a character that is not a digit counts as 0, and a text shorter
// or longer than the purchase list is accepted as far as it goes; each of these is logged under the
// variable's name. A state beyond the purchase's last specimen is capped to it when asked, else kept
// (the purchase then shows nothing) and logged.
#include <string>
#include <vector>

#include "Estate/ScenePurchase.h"

// The state of each purchase the text reaches, in order (at most one per purchase).
std::vector<int> ReadSceneProgress(const std::string& variable, const std::string& progress,
                                   const std::vector<ScenePurchase>& purchases, bool capToLastLook);

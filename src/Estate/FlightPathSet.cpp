#include "Estate/FlightPathSet.h"

#include <algorithm>

void FlightPathSet::SetActiveList(int list) { activeList = std::clamp(list, 0, kListCount - 1); }

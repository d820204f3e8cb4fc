#pragma once
// Small arithmetic of the path search. Cell points and heights come from data files, so sums of
// them saturate instead of overflowing.
#include <algorithm>
#include <climits>

#include "Characters/PathCell.h"

inline int saturatedInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Where a character on the cell stands vertically.
inline int standingY(const PathCell& cell) { return saturatedInt(static_cast<long long>(cell.y) + cell.height); }

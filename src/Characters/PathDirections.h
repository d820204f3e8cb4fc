#pragma once
// The eight walking directions (0 down, 1 down-left, 2 left, 3 up-left, 4 up, 5 up-right, 6 right,
// 7 down-right on screen, y up), their grid steps on a path map whose rows advance up-right and
// columns up-left, and the screen sectors they cover.

struct GridStep
{
    int row = 0;
    int column = 0;
    bool operator==(const GridStep& other) const { return row == other.row && column == other.column; }
};

inline constexpr GridStep kDirectionSteps[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                                {1, 1},   {1, 0},  {1, -1}, {0, -1}};

// A step with both components non-zero: it costs √2.
inline bool isDiagonalStep(const GridStep& step) { return step.row != 0 && step.column != 0; }

// The direction whose grid step this is; -1 for none.
inline int directionOfStep(const GridStep& step)
{
    for (int d = 0; d < 8; ++d)
        if (kDirectionSteps[d] == step)
            return d;
    return -1;
}

// The direction of a movement at whole degrees 0..359 (counter-clockwise from +x): up and down are
// 60 degrees wide, left and right 30, the diagonals 45; each sector includes its lower bound.
inline int directionOfAngle(int degrees)
{
    if (degrees >= 240 && degrees < 300)
        return 0;
    if (degrees >= 195 && degrees < 240)
        return 1;
    if (degrees >= 165 && degrees < 195)
        return 2;
    if (degrees >= 120 && degrees < 165)
        return 3;
    if (degrees >= 60 && degrees < 120)
        return 4;
    if (degrees >= 15 && degrees < 60)
        return 5;
    if (degrees >= 300 && degrees < 345)
        return 7;
    return 6;
}

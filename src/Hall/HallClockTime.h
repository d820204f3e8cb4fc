#pragma once
// The time of day the hall's clock shows (hours 0..23, minutes 0..59).
struct HallClockTime
{
    int hours = 0;
    int minutes = 0;
};

HallClockTime readHallClockTime();

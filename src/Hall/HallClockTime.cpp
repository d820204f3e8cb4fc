#include "Hall/HallClockTime.h"

#include <ctime>

// A seam until the platform's local-time source: the computer's local time.
HallClockTime readHallClockTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return HallClockTime {local.tm_hour, local.tm_min};
}

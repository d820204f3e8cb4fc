#pragma once
// The local date and time of day, as the game shows it (wall clocks, the scripts' "GetCurTime", the
// log's time stamps). Read through one replaceable source, so that tests and scripted runs can fix the
// time; by default the system clock in the user's time zone.
#include <ctime>

namespace Platform {

struct LocalTime
{
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;   // 0..60 (a leap second)
};

using LocalTimeSource = LocalTime (*)();

// Now, from the current source.
LocalTime localTime();

// Replaces the source; nullptr restores the system clock. Safe while other threads read the time.
void setLocalTimeSource(LocalTimeSource source);

// The system clock's reading, and a given moment, in the user's time zone.
LocalTime systemLocalTime();
LocalTime localTimeAt(std::time_t moment);

} // namespace Platform

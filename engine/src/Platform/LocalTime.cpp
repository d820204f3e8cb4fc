/*
 * Supplies broken-down local time through a function pointer that can be swapped at run time,
 * falling back to the system clock while it is null.
 */
#include "Platform/LocalTime.h"

#include <atomic>

namespace Platform {

namespace {

std::atomic<LocalTimeSource> currentLocalTimeSource {nullptr};

} // namespace

LocalTime localTimeAt(std::time_t moment)
{
    std::tm local {};
    localtime_r(&moment, &local);
    LocalTime time;
    // The C library counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes
    // 2024, month 1.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

LocalTime systemLocalTime()
{
    return localTimeAt(std::time(nullptr));
}

LocalTime localTime()
{
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // replaces it in between.
    const LocalTimeSource source = currentLocalTimeSource.load();
    return source ? source() : systemLocalTime();
}

void setLocalTimeSource(LocalTimeSource source)
{
    currentLocalTimeSource.store(source);
}

} // namespace Platform

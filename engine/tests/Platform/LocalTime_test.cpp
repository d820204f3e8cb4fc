/*
 * Checks that the local time can be taken from a replaceable function and that null brings back
 * the system clock. The fixed source stays in force for the whole process until that reset, so the
 * reset must come before the clock is compared.
 */
#include "Core/Util/Log.h"
#include "Platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

Platform::LocalTime quarterToFourInTheAfternoon()
{
    Platform::LocalTime time;
    time.year = 2026;
    time.month = 3;
    time.day = 4;
    time.hour = 15;
    time.minute = 45;
    time.second = 9;
    return time;
}

} // namespace

TEST(LocalTimeSource, ReplacedSourceIsReadAndNullRestoresTheSystemClock)
{
    Platform::setLocalTimeSource(&quarterToFourInTheAfternoon);
    const Platform::LocalTime fixed = Platform::localTime();
    EXPECT_EQ(fixed.hour, 15);
    EXPECT_EQ(fixed.minute, 45);
    EXPECT_EQ(fixed.second, 9);
    // The log's time stamps read the same source.
    EXPECT_NE(Core::Log::timeStamp(Platform::localTime()).find("<04.03.2026 - 15:45:09> "), std::string::npos);

    // The system clock's day, read between two readings of the time: midnight may pass meanwhile.
    Platform::setLocalTimeSource(nullptr);
    const std::time_t before = std::time(nullptr);
    const Platform::LocalTime system = Platform::localTime();
    const std::time_t after = std::time(nullptr);
    const auto sameDay = [&system](std::time_t at) {
        const Platform::LocalTime expected = Platform::localTimeAt(at);
        return expected.year == system.year && expected.month == system.month && expected.day == system.day;
    };
    // If before is read at 23:59:59 and system just after midnight, only after matches.
    EXPECT_TRUE(sameDay(before) || sameDay(after)) << system.year << "-" << system.month << "-" << system.day;
    // Both sides of sameDay come from Platform, so a shared mistake, such as a year counted from
    // 1900, would pass there but fails here.
    EXPECT_GE(system.year, 2024);
}

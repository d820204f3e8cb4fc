#include "Core/Util/Log.h"
#include "Platform/LocalTime.h"

#include <gtest/gtest.h>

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

    Platform::setLocalTimeSource(nullptr);
    const Platform::LocalTime system = Platform::localTime();
    const Platform::LocalTime expected = Platform::localTimeAt(std::time(nullptr));
    EXPECT_EQ(system.year, expected.year);
    EXPECT_EQ(system.day, expected.day);
    EXPECT_GE(system.year, 2024);
}

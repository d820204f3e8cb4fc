/*
 * Requires the test process to run with QD_NO_MESSAGE_BOXES set to 1.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

TEST(Headless, EnvironmentIsHeadless)
{
    ASSERT_NE(std::getenv("QD_NO_MESSAGE_BOXES"), nullptr);
    EXPECT_STREQ(std::getenv("QD_NO_MESSAGE_BOXES"), "1");
}

// The day clock: it starts at the local time, follows the clock that runs through a suspend and wraps at midnight.
#include "game/DayClock.h"

#include <gtest/gtest.h>

namespace zelqorin {
namespace {

class DayClockTest : public ::testing::Test {
protected:
    double wall = 45000.25;
    double steady = 1234.0;
    DayClock clock{[this] { return wall; }, [this] { return steady; }};
};

TEST_F(DayClockTest, StartsAtTheLocalTimeOfDayAndFollowsTheMonotonicClock)
{
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 45000.25);
    steady += 2.5;
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 45002.75);
}

TEST_F(DayClockTest, IgnoresTheWallClockOnceStarted)
{
    wall += 3600.0;
    steady += 1.0;
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 45001.25);
    wall = 10.0;
    EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(), 45001.25);
}

TEST_F(DayClockTest, WrapsAtMidnightAndStaysWithinADayHoweverLongItRuns)
{
    steady += kSecondsPerDay - 45000.25 + 1.5;
    EXPECT_NEAR(clock.secondsSinceMidnight(), 1.5, 1e-6);

    steady += 400 * kSecondsPerDay; // a program left running for over a year
    EXPECT_NEAR(clock.secondsSinceMidnight(), 1.5, 1e-5);
}

} // namespace
} // namespace zelqorin

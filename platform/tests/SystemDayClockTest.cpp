// The real day clock, on whichever system it runs: a reading within the day.
#include "platform/SystemDayClock.h"

#include <gtest/gtest.h>

namespace zelqorin {
namespace {

TEST(RealDayClock, ReadsWithinADay)
{
    SystemDayClock clock;
    const double reading = clock.secondsSinceMidnight();
    EXPECT_GE(reading, 0.0);
    EXPECT_LT(reading, kSecondsPerDay);
}

} // namespace
} // namespace zelqorin

// The real day clock on Linux counts CLOCK_BOOTTIME, which runs on through a suspend.
#include "platform/SystemDayClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace zelqorin {
namespace {

TEST(RealDayClock, FollowsTheClockThatRunsThroughASuspend)
{
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    EXPECT_NEAR(SystemDayClock::runningClock()(), static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9,
                0.05);
}

} // namespace
} // namespace zelqorin

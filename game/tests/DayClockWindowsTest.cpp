// The real day clock on Windows counts the time since boot, sleep included, in fine steps.
#include "game/DayClock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zelqorin {
namespace {

// The tick count runs from boot and through a sleep as the interrupt time does, in steps of
// about 16 ms: the two agree to within a few steps.
TEST(RealDayClock, FollowsTheClockThatRunsThroughASuspend)
{
    const double ticks = static_cast<double>(GetTickCount64()) / 1000.0;
    EXPECT_NEAR(DayClock::runningSeconds(), ticks, 0.05);
}

// The countdown shows hundredths: the clock must move in far finer steps than the tick count.
TEST(RealDayClock, MovesInStepsFinerThanAMillisecond)
{
    const double first = DayClock::runningSeconds();
    double next = first;
    while (next == first) {
        next = DayClock::runningSeconds();
    }
    EXPECT_GT(next, first);
    EXPECT_LT(next - first, 0.001);
}

} // namespace
} // namespace zelqorin

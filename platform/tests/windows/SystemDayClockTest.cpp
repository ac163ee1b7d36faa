// The real day clock on Windows keeps pace with the tick count, which runs through a sleep, in fine steps.
#include "platform/SystemDayClock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace zelqorin {

namespace {

// Over a fifth of a second the clock moves on as the tick count does, to within its steps of
// about 16 ms at each end.
TEST(RealDayClock, KeepsPaceWithTheClockThatRunsThroughASuspend)
{
    DayClock::Source clock = SystemDayClock::runningClock();
    const double start = clock();
    const ULONGLONG startTicks = GetTickCount64();
    Sleep(200);
    const double ticks = static_cast<double>(GetTickCount64() - startTicks) / 1000.0;
    EXPECT_NEAR(clock() - start, ticks, 0.035);
}

// The countdown shows hundredths and beeps at its marks: the clock must move in far finer steps
// than the tick count. (Wine's interrupt time moves in the tick count's.)
TEST(RealDayClock, MovesInStepsFinerThanAMillisecond)
{
    DayClock::Source clock = SystemDayClock::runningClock();
    const double first = clock();
    double next = first;
    while (next == first) {
        next = clock();
    }
    EXPECT_GT(next, first);
    EXPECT_LT(next - first, 0.001);
}

} // namespace
} // namespace zelqorin

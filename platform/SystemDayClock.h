// The day clock on the operating system's own clocks: its local time of day, and a clock that is never set and runs on through a suspend.
#pragma once

#include "game/DayClock.h"

namespace zelqorin {

// Each operating system's two sources are a source file of their own, posix/ or windows/,
// which CMake picks.
class SystemDayClock final : public DayClock {
public:
    SystemDayClock() : DayClock(localSecondsSinceMidnight, runningClock()) {}

    // The local time of day in seconds, in the system's time zone.
    static double localSecondsSinceMidnight();
    // A new reading of the clock the day clock counts on, in seconds: CLOCK_BOOTTIME on Linux;
    // on Windows the performance counter with the sleeps that the tick count counts put back
    // (SleepCountingClock).
    static Source runningClock();
};

} // namespace zelqorin

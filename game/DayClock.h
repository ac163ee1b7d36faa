// The real clock: seconds since midnight that follow a clock counting from boot, so setting the wall clock never moves them and a suspend does.
#pragma once

#include "game/Clock.h"

#include <functional>

namespace zelqorin {

// Reads the local time of day once, at construction, and from then on counts the boot-time
// clock on from it, wrapping at 86400 s. A time-synchronisation step, a daylight-saving change
// or the user setting the clock cannot cut a countdown short or stretch it; a laptop suspended
// mid-round wakes to find the time used up; and the reading stays small however long the
// program runs.
class DayClock : public Clock {
public:
    using Source = std::function<double()>;

    DayClock();
    // For tests: the local time of day in seconds, and a clock in seconds that is never set and
    // runs on through a suspend.
    DayClock(Source wallSecondsSinceMidnight, Source runningSeconds);

    double secondsSinceMidnight() override;

    // The local time of day in seconds, in the system's time zone.
    static double localSecondsSinceMidnight();
    // A new reading of the clock the real DayClock counts on, in seconds: CLOCK_BOOTTIME on
    // Linux; on Windows the performance counter with the sleeps that the tick count counts put
    // back (SleepCountingClock). Each platform's pair is a source file of its own.
    static Source runningClock();

private:
    Source runningSeconds_;
    double startOfDay_;
    double startRunning_;
};

} // namespace zelqorin

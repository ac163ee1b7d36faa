// The game's clock on a real one: seconds since midnight that follow a clock counting from boot, so setting the wall clock never moves them and a suspend does.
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

    // The local time of day in seconds, and a clock in seconds that is never set and runs on
    // through a suspend: the operating system's (SystemDayClock), the browser's, or a test's.
    DayClock(Source wallSecondsSinceMidnight, Source runningSeconds);

    double secondsSinceMidnight() override;

private:
    Source runningSeconds_;
    double startOfDay_;
    double startRunning_;
};

} // namespace zelqorin

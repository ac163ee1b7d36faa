// The real clock: seconds since midnight that follow the monotonic clock, so setting the wall clock never moves them.
#pragma once

#include "Clock.h"

#include <functional>

namespace zelqorin {

// Reads the local time of day once, at construction, and from then on counts the monotonic
// clock on from it, wrapping at 86400 s. A time-synchronisation step, a daylight-saving change
// or the user setting the clock cannot cut a countdown short or stretch it, and the reading
// stays small however long the program runs.
class DayClock : public Clock {
public:
    using Source = std::function<double()>;

    DayClock();
    // For tests: the local time of day in seconds, and a monotonic reading in seconds.
    DayClock(Source wallSecondsSinceMidnight, Source steadySeconds);

    double secondsSinceMidnight() override;

private:
    Source steadySeconds_;
    double startOfDay_;
    double startSteady_;
};

} // namespace zelqorin

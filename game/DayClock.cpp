// Counting the time of day on from its first reading by a clock which runs on through a suspend, so setting the wall clock never moves it.
#include "game/DayClock.h"

#include <cmath>
#include <utility>

namespace zelqorin {

DayClock::DayClock(Source wallSecondsSinceMidnight, Source runningSeconds)
    : runningSeconds_(std::move(runningSeconds)),
      startOfDay_(wallSecondsSinceMidnight()),
      startRunning_(runningSeconds_())
{
}

double DayClock::secondsSinceMidnight()
{
    const double reading = std::fmod(startOfDay_ + (runningSeconds_() - startRunning_), kSecondsPerDay);
    return reading < 0 ? reading + kSecondsPerDay : reading;
}

} // namespace zelqorin

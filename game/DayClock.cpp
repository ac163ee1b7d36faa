// The real clock: seconds since midnight that follow the monotonic clock, so setting the wall clock never moves them.
#include "DayClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zelqorin {

namespace {

double localSecondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(seconds)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

DayClock::DayClock() : DayClock(localSecondsSinceMidnight, steadySeconds)
{
}

DayClock::DayClock(Source wallSecondsSinceMidnight, Source steadySeconds)
    : steadySeconds_(std::move(steadySeconds)),
      startOfDay_(wallSecondsSinceMidnight()),
      startSteady_(steadySeconds_())
{
}

double DayClock::secondsSinceMidnight()
{
    const double reading = std::fmod(startOfDay_ + (steadySeconds_() - startSteady_), kSecondsPerDay);
    return reading < 0 ? reading + kSecondsPerDay : reading;
}

} // namespace zelqorin

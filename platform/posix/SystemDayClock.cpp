// The day clock's sources on Linux and other POSIX systems, the browser's runtime among them: the C library's local time and CLOCK_BOOTTIME.
#include "platform/SystemDayClock.h"

#include <chrono>
#include <ctime>

namespace zelqorin {

double SystemDayClock::localSecondsSinceMidnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(seconds)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// CLOCK_BOOTTIME runs on while the machine is suspended, as a clock on the wall does, and like
// the monotonic clock it is never set: a round spans real time, not the time the machine was awake.
DayClock::Source SystemDayClock::runningClock()
{
    return [] {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
}

} // namespace zelqorin

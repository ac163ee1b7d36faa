// The day clock's sources on Windows: the local time of day from the system, and the performance counter with the sleeps that the tick count counts put back.
#include "platform/SystemDayClock.h"

#include "game/SleepCountingClock.h"

#include <windows.h>

namespace zelqorin {

namespace {

double performanceCounterSeconds()
{
    static const double frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / frequency;
}

double tickCountSeconds()
{
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

} // namespace

double SystemDayClock::localSecondsSinceMidnight()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
}

// The performance counter moves in fractions of a microsecond and is never set, but Windows does
// not promise that it runs while the machine sleeps; the tick count does, in steps of 10 to 16
// ms. The interrupt time would be both where it is precise (QueryInterruptTimePrecise, from
// Windows 10 on), but Wine has it move in the tick count's steps, and Wine 8 not at all.
DayClock::Source SystemDayClock::runningClock()
{
    return [clock = SleepCountingClock(performanceCounterSeconds, tickCountSeconds)]() mutable {
        return clock.seconds();
    };
}

} // namespace zelqorin

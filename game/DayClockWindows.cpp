// The day clock's sources on Windows: the local time of day from the system, and the interrupt time, which counts a sleep.
#include "game/DayClock.h"

#include <windows.h>

namespace zelqorin {

namespace {

using PreciseInterruptTime = void(WINAPI*)(PULONGLONG);

// QueryInterruptTimePrecise (Windows 10 on) counts 100 ns units since boot, sleep and
// hibernation included, and is never set. It is looked up rather than linked, so that the game
// still starts where it is missing (older Windows, Wine 8); there the performance counter
// stands in, which is as precise and never set, but may stop while the machine sleeps.
PreciseInterruptTime findInterruptTime()
{
    const HMODULE kernel = GetModuleHandleW(L"kernelbase.dll");
    if (kernel == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<PreciseInterruptTime>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "QueryInterruptTimePrecise")));
}

} // namespace

double DayClock::localSecondsSinceMidnight()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
}

double DayClock::runningSeconds()
{
    static const PreciseInterruptTime interruptTime = findInterruptTime();
    if (interruptTime != nullptr) {
        ULONGLONG units = 0;
        interruptTime(&units);
        return static_cast<double>(units) * 1e-7;
    }
    static const double frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / frequency;
}

} // namespace zelqorin

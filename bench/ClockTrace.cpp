// Preloaded by script/bench into the game and the floor alike: notes every reading of the
// boot-time clock, which each program takes once a tick, in a file the benchmark reads after.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

constexpr std::size_t kCapacity = 1 << 20;

// The file is mapped, not written: the game leaves with _Exit, and a mapping needs no flush.
struct Trace {
    std::atomic<std::uint64_t> count;
    std::uint64_t nanoseconds[kCapacity];
};

Trace* openTrace()
{
    const char* path = std::getenv("ZELQORIN_BENCH_CLOCK_TRACE");
    if (path == nullptr) {
        return nullptr;
    }
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, sizeof(Trace)) != 0) {
        return nullptr;
    }
    void* memory = mmap(nullptr, sizeof(Trace), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return memory == MAP_FAILED ? nullptr : static_cast<Trace*>(memory);
}

Trace* trace()
{
    static Trace* const opened = openTrace();
    return opened;
}

// Opened as the library loads, so that both programs pay for it alike before main, not one of
// them at its first reading of the clock.
[[gnu::constructor]] void openAtLoad()
{
    trace();
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time)
{
    using ClockGettime = int (*)(clockid_t, timespec*);
    static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, time);
    if (clock == CLOCK_BOOTTIME && result == 0) {
        if (Trace* const readings = trace(); readings != nullptr) {
            const std::uint64_t slot = readings->count.fetch_add(1, std::memory_order_relaxed);
            if (slot < kCapacity) {
                readings->nanoseconds[slot] = static_cast<std::uint64_t>(time->tv_sec) * 1000000000u
                    + static_cast<std::uint64_t>(time->tv_nsec);
            }
        }
    }
    return result;
}

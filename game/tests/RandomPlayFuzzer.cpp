// The random-play rules as a libFuzzer target: the fuzzer's bytes choose the events, and a broken rule aborts with what broke.
#include "game/tests/RandomPlay.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    // Past the input's end, digits still have to come from somewhere: a question of nothing but
    // zeros is drawn again, so a source stuck at 0 would never let START finish.
    std::uint32_t after = static_cast<std::uint32_t>(size);
    zelqorin::RandomPlay game([&](std::uint32_t count) {
        if (at >= size) {
            after = after * 1664525u + 1013904223u;
            return (after >> 8) % count;
        }
        std::uint32_t value = 0;
        for (int byte = 0; byte < 4 && at < size; ++byte) {
            value = value << 8 | data[at++];
        }
        return value % count;
    });
    while (at < size) {
        if (const std::string broken = game.step(); !broken.empty()) {
            std::fprintf(stderr, "random play: %s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}

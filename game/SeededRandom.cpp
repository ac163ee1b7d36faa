// Seeding the Mersenne Twister from the time of day, a reseed count and a per-run salt, and drawing from it.
#include "game/SeededRandom.h"

#include <cstring>

namespace zelqorin {

SeededRandom::SeededRandom() : SeededRandom((std::uint64_t{std::random_device{}()} << 32) | std::random_device{}())
{
}

SeededRandom::SeededRandom(std::uint64_t salt) : salt_(salt)
{
}

void SeededRandom::reseed(double timeOfDay)
{
    ++reseeds_;
    std::uint64_t time = 0;
    std::memcpy(&time, &timeOfDay, sizeof time);
    std::seed_seq seed{
        static_cast<std::uint32_t>(time), static_cast<std::uint32_t>(time >> 32),
        static_cast<std::uint32_t>(reseeds_), static_cast<std::uint32_t>(reseeds_ >> 32),
        static_cast<std::uint32_t>(salt_), static_cast<std::uint32_t>(salt_ >> 32)};
    engine_.seed(seed);
}

double SeededRandom::next()
{
    // The top 53 bits make a double that is always below 1, which generate_canonical does not promise.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

} // namespace zelqorin

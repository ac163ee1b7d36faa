// The real random source: a Mersenne Twister reseeded from the time of day before every draw of a question.
#pragma once

#include "game/RandomSource.h"

#include <cstdint>
#include <random>

namespace zelqorin {

// Each reseed mixes the time of day with a count of reseeds and a per-run salt, so a redraw in
// the same clock tick, or a round started at the same time of day on another run, starts a
// different sequence.
class SeededRandom : public RandomSource {
public:
    SeededRandom();
    explicit SeededRandom(std::uint64_t salt);

    void reseed(double timeOfDay) override;
    double next() override;

private:
    std::mt19937_64 engine_;
    std::uint64_t salt_;
    std::uint64_t reseeds_ = 0;
};

} // namespace zelqorin

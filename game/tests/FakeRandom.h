// A random source for tests: hands out the numbers the test queued, then 0.5, and records each reseed.
#pragma once

#include "game/RandomSource.h"

#include <deque>
#include <vector>

namespace zelqorin {

class FakeRandom : public RandomSource {
public:
    std::deque<double> queued;
    std::vector<double> reseeds; // the time of day passed to each reseed

    void reseed(double timeOfDay) override { reseeds.push_back(timeOfDay); }
    double next() override
    {
        if (queued.empty()) {
            return 0.5;
        }
        const double value = queued.front();
        queued.pop_front();
        return value;
    }
};

} // namespace zelqorin

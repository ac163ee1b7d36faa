// The pseudo-random source the game draws its digits from.
#pragma once

namespace zelqorin {

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Starts a fresh sequence from the time of day; two reseeds never start the same sequence.
    virtual void reseed(double timeOfDay) = 0;
    // A uniform number in [0, 1).
    virtual double next() = 0;
};

} // namespace zelqorin

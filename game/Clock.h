// The clock the game reads: seconds since midnight, with a fractional part.
#pragma once

namespace zelqorin {

inline constexpr double kSecondsPerDay = 86400.0;

class Clock {
public:
    virtual ~Clock() = default;

    // A reading in [0, 86400) that runs on steadily and wraps to 0 at midnight.
    virtual double secondsSinceMidnight() = 0;
};

} // namespace zelqorin

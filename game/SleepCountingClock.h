// Seconds in the fine steps of a counter that may stop while the machine sleeps, with the time that a coarse clock running through the sleep counts beyond it put back.
#pragma once

#include <functional>

namespace zelqorin {

// Windows has a performance counter that moves in fractions of a microsecond but is not
// promised to run while the machine sleeps, and a tick count that runs through a sleep but
// moves in steps of 10 to 16 ms; the countdown shows hundredths and beeps at its marks, so it
// needs both. The fine counter is the one followed. Whenever the tick count has got ahead of it,
// since the reading before, by more than its steps could explain, the fine counter stood still
// while the machine slept, and the difference is put back. The two clocks' slow drift, each
// reading's share of it far below the slack, is never taken for a sleep.
class SleepCountingClock {
public:
    using Source = std::function<double()>;

    // Both in seconds, from any origin.
    SleepCountingClock(Source fineSeconds, Source coarseSeconds);

    // Never less than the reading before.
    double seconds();

    // More than this between two readings is a sleep, not the coarse clock's steps.
    static constexpr double kSlack = 0.1;

private:
    Source fineSeconds_;
    Source coarseSeconds_;
    // How far the coarse clock stood ahead of the fine one at the last reading, and what has
    // been put back.
    double lead_;
    double slept_ = 0.0;
};

} // namespace zelqorin

// The fine counter, with the sleeps that the coarse clock counted beyond it put back.
#include "game/SleepCountingClock.h"

#include <utility>

namespace zelqorin {

SleepCountingClock::SleepCountingClock(Source fineSeconds, Source coarseSeconds)
    : fineSeconds_(std::move(fineSeconds)), coarseSeconds_(std::move(coarseSeconds))
{
    const double fine = fineSeconds_();
    lead_ = coarseSeconds_() - fine;
}

double SleepCountingClock::seconds()
{
    const double fine = fineSeconds_();
    const double lead = coarseSeconds_() - fine;
    // The coarse clock falling behind (its steps, the drift) never sets the clock back.
    if (lead - lead_ > kSlack) {
        slept_ += lead - lead_;
    }
    lead_ = lead;
    return fine + slept_;
}

} // namespace zelqorin

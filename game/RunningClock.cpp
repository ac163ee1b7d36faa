// The steady clock, with the sleep that the wall clock counted while the game was out of view put back.
#include "game/RunningClock.h"

#include <utility>

namespace zelqorin {

RunningClock::RunningClock(Source steadySeconds, Source wallSeconds)
    : steadySeconds_(std::move(steadySeconds)), wallSeconds_(std::move(wallSeconds))
{
}

double RunningClock::seconds() const
{
    return steadySeconds_() + slept_;
}

void RunningClock::away()
{
    if (!away_) {
        away_ = true;
        steadyAway_ = steadySeconds_();
        wallAway_ = wallSeconds_();
    }
}

void RunningClock::back()
{
    if (!away_) {
        return;
    }
    away_ = false;
    // A wall clock set back, or a sleep shorter than the drift, puts nothing back: time never
    // runs slower than the steady clock.
    const double unseen = (wallSeconds_() - wallAway_) - (steadySeconds_() - steadyAway_);
    if (unseen > kSlack) {
        slept_ += unseen;
    }
}

} // namespace zelqorin

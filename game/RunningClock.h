// Seconds that run on through a sleep of the machine, from a steady clock that may stop while it sleeps and the wall clock read when the player comes back.
#pragma once

#include <functional>

namespace zelqorin {

// Some front ends have only a steady clock that stops while the machine sleeps (a browser's,
// everywhere but on Windows), and a wall clock, which keeps time through a sleep but which the
// user or the network can set. The steady clock is the one followed: a change of the wall clock
// while the game is in view moves nothing. Only while the game was out of view, where a sleep
// can pass unseen (a phone locked, a laptop shut), is the wall clock asked how long it really
// was, and the time it counts beyond the steady clock put back.
class RunningClock {
public:
    using Source = std::function<double()>;

    // Both in seconds, from any origin.
    RunningClock(Source steadySeconds, Source wallSeconds);

    double seconds() const;

    // The game has gone out of view, and has come back into it.
    void away();
    void back();

    // Less than this between the two clocks is their drift, not a sleep.
    static constexpr double kSlack = 1.0;

private:
    Source steadySeconds_;
    Source wallSeconds_;
    double slept_ = 0.0;
    bool away_ = false;
    double steadyAway_ = 0.0;
    double wallAway_ = 0.0;
};

} // namespace zelqorin

// The running clock: the steady clock followed, and a sleep put back only when the game comes back into view.
#include "game/RunningClock.h"

#include <gtest/gtest.h>

namespace zelqorin {
namespace {

class RunningClockTest : public ::testing::Test {
protected:
    double steady = 100.0;
    double wall = 1.7e9;
    RunningClock clock{[this] { return steady; }, [this] { return wall; }};

    void pass(double seconds)
    {
        steady += seconds;
        wall += seconds;
    }
    void sleep(double seconds) { wall += seconds; } // the steady clock stands still meanwhile
};

TEST_F(RunningClockTest, FollowsTheSteadyClockWhateverTheWallClockDoesInView)
{
    pass(2.5);
    EXPECT_DOUBLE_EQ(clock.seconds(), 102.5);
    wall += 3600.0; // set forward an hour, or back, while the game is in view
    EXPECT_DOUBLE_EQ(clock.seconds(), 102.5);
    wall -= 7200.0;
    clock.back(); // a "back" with no "away" before it tells nothing
    EXPECT_DOUBLE_EQ(clock.seconds(), 102.5);
}

struct AwayCase {
    const char* name;
    double seen;     // steady seconds while out of view
    double unseen;   // what the wall clock counted beyond them
    double added;    // what the running clock gains beyond the steady seconds
};

class WhileAway : public RunningClockTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(WhileAway, PutsBackWhatTheWallClockCountedBeyondTheSteadyOne)
{
    const AwayCase& c = GetParam();
    clock.away();
    pass(c.seen);
    sleep(c.unseen);
    clock.back();
    EXPECT_DOUBLE_EQ(clock.seconds(), 100.0 + c.seen + c.added);
    // Put back once: the next away and back, with nothing unseen, add nothing more.
    clock.away();
    pass(1.0);
    clock.back();
    EXPECT_DOUBLE_EQ(clock.seconds(), 100.0 + c.seen + c.added + 1.0);
}

const AwayCase kAwayCases[]{
    {"ASleepOfAMinute", 0.5, 60.0, 60.0},
    {"AnotherTabForAWhileWithNoSleep", 30.0, 0.0, 0.0},
    {"DriftBelowTheSlackIsNoSleep", 10.0, 0.9, 0.0},
    {"TheWallClockSetBackIsNoSleep", 5.0, -3600.0, 0.0},
    {"TheWallClockSetForwardWhileAwayCountsAsSlept", 5.0, 3600.0, 3600.0},
};
INSTANTIATE_TEST_SUITE_P(RunningClock, WhileAway, ::testing::ValuesIn(kAwayCases), [](const auto& row) {
    return std::string(row.param.name);
});

TEST_F(RunningClockTest, AwayTwiceCountsFromTheFirst)
{
    clock.away();
    sleep(30.0);
    clock.away();
    clock.back();
    EXPECT_DOUBLE_EQ(clock.seconds(), 130.0);
}

} // namespace
} // namespace zelqorin

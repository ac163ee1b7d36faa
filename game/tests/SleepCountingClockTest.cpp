// The sleep-counting clock: the fine counter's steps between readings, and a sleep that only the coarse clock counted put back.
#include "game/SleepCountingClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zelqorin {
namespace {

// A machine's two clocks: a fine counter, and a tick count in Windows' usual steps of 15.625 ms
// that runs 50 parts in a million fast of it, as two clocks from different crystals may.
class SleepCountingClockTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.015625;
    static constexpr double kDrift = 50e-6;

    double fine = 5000.0;
    double awake = 0.0; // seconds the machine has been awake since the start
    double asleep = 0.0;
    SleepCountingClock clock{[this] { return fine; }, [this] { return ticks(); }};

    double ticks() const { return 100.0 + std::floor(((awake * (1.0 + kDrift)) + asleep) / kStep) * kStep; }
    void pass(double seconds)
    {
        fine += seconds;
        awake += seconds;
    }
};

// A round's countdown, read every millisecond for a minute: every reading is the fine counter's,
// though the tick count stands still between its steps, jumps at each, and drifts 3 ms ahead.
TEST_F(SleepCountingClockTest, FollowsTheFineCounterBetweenTheTickCountsSteps)
{
    for (int tick = 1; tick <= 60000; ++tick) {
        pass(0.001);
        ASSERT_DOUBLE_EQ(clock.seconds(), fine) << "at tick " << tick;
    }
}

// Readings a second apart for ten hours, between rounds, while the drift builds up to 1.8 s:
// each reading's share is far below the slack, and nothing is taken for a sleep.
TEST_F(SleepCountingClockTest, TakesNoDriftForASleep)
{
    for (int second = 1; second <= 36000; ++second) {
        pass(1.0);
        ASSERT_DOUBLE_EQ(clock.seconds(), fine) << "after " << second << " s";
    }
}

struct SleepCase {
    const char* name;
    double seconds;       // how long the machine slept
    bool counterRunsOn;   // whether the fine counter counted the sleep too
};

class WhileAsleep : public SleepCountingClockTest, public ::testing::WithParamInterface<SleepCase> {};

// A laptop shut mid-round and opened again: the next reading has moved on by the sleep, give or
// take one of the tick count's steps, whether the fine counter stood still or counted it too.
TEST_P(WhileAsleep, PutsBackWhatOnlyTheTickCountCounted)
{
    const SleepCase& c = GetParam();
    pass(0.25);
    const double before = clock.seconds();
    asleep += c.seconds;
    if (c.counterRunsOn) {
        fine += c.seconds;
    }
    pass(0.001);
    const double after = clock.seconds();
    EXPECT_NEAR(after - before, c.seconds + 0.001, kStep);
    // Put back once: from then on the fine counter's steps again.
    pass(0.5);
    EXPECT_NEAR(clock.seconds() - after, 0.5, 1e-9);
}

const SleepCase kSleepCases[]{
    {"ALidShutForHalfASecond", 0.5, false},
    {"ALidShutForAMinute", 60.0, false},
    {"ANightAsleep", 8 * 3600.0, false},
    {"ACounterThatRunsThroughTheSleepIsNotCountedTwice", 60.0, true},
};
INSTANTIATE_TEST_SUITE_P(SleepCountingClock, WhileAsleep, ::testing::ValuesIn(kSleepCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zelqorin

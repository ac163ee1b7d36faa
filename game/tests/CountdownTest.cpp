// The countdown: the time shown on each tick, the red last seconds, the beeps and time-up.
#include "game/DayClock.h"
#include "game/tests/GameTest.h"

#include <limits>
#include <vector>

namespace zelqorin {
namespace {

struct TickCase {
    const char* name;
    int difficulty;
    const char* digits;
    double elapsed; // seconds after START
    const char* shown;
    bool red;
    bool beeps;
};

void PrintTo(const TickCase& row, std::ostream* out) { *out << row.name; }


class Countdown : public GameTest, public ::testing::WithParamInterface<TickCase> {
};

TEST_P(Countdown, ShowsTheTimeLeftAndWarnsNearTheEnd)
{
    const TickCase& c = GetParam();
    game.option2Click(c.difficulty);
    chooseDigitCount(c.digits);
    startRound(std::string(static_cast<std::size_t>(std::stoi(c.digits)), '1'));

    tickAfter(c.elapsed);

    EXPECT_EQ(screen.label3, c.shown);
    EXPECT_EQ(screen.label3Color, c.red ? kRed : kWhite);
    EXPECT_EQ(screen.beeps, c.beeps ? 1 : 0);
    EXPECT_TRUE(screen.running);
}

INSTANTIATE_TEST_SUITE_P(Ticks, Countdown, ::testing::Values(
    // Fourteen seconds: 21 digits, normal.
    TickCase{"AtTheInstantOfStart", kNormal, "21", 0.0, "14", false, false},
    TickCase{"FourMillisecondsIn", kNormal, "21", 0.004, "13.99", false, false},
    TickCase{"Hundredths", kNormal, "21", 0.43, "13.57", false, false},
    TickCase{"Tenths", kNormal, "21", 0.5, "13.5", false, false},
    TickCase{"WholeSeconds", kNormal, "21", 1.0, "13", false, false},
    TickCase{"JustAboveThree", kNormal, "21", 10.99, "3.01", false, false},
    TickCase{"Three", kNormal, "21", 11.0, "3", true, true},
    TickCase{"TwoNinetyIsAboveTheBound", kNormal, "21", 11.10, "2.9", true, true},
    TickCase{"TwoEightyNine", kNormal, "21", 11.11, "2.89", true, false},
    TickCase{"Two", kNormal, "21", 12.0, "2", true, true},
    TickCase{"OneNinetyFive", kNormal, "21", 12.05, "1.95", true, true},
    TickCase{"OneNinetyIsBelowTheBound", kNormal, "21", 12.10, "1.9", true, false},
    TickCase{"One", kNormal, "21", 13.0, "1", true, true},
    TickCase{"ZeroNinetyIsBelowTheBound", kNormal, "21", 13.10, "0.9", true, false},
    TickCase{"LastHundredths", kNormal, "21", 13.93, "0.07", true, false},
    // One second: 3 digits, hard. Red from the first tick, never near 3 or 2.
    TickCase{"OneSecondLimitFirstTick", kHard, "3", 0.0, "1", true, true},
    TickCase{"OneSecondLimitNearOne", kHard, "3", 0.05, "0.95", true, true},
    TickCase{"OneSecondLimitBelowTheBound", kHard, "3", 0.10, "0.9", true, false},
    // Two seconds: 3 digits, normal.
    TickCase{"TwoSecondLimitFirstTick", kNormal, "3", 0.0, "2", true, true},
    TickCase{"TwoSecondLimitBetweenMarks", kNormal, "3", 0.5, "1.5", true, false}),
    RowName());

struct SinglePrecisionCase {
    const char* name;
    int difficulty;
    const char* digits;
    double start; // the clock as START is pressed
    double tick;  // the clock at the tick
    const char* shown;
    bool red;
    bool beeps;
    bool running;
};

void PrintTo(const SinglePrecisionCase& row, std::ostream* out) { *out << row.name; }

// Each step of a tick rounds to single precision. Late in the day the clock's float is coarse
// enough that every step is exact, so these rounds start in the first seconds after midnight or
// run across it, where the product of the elapsed time and 100 is not exact. Computed wider and
// rounded once (as the x87 unit of a 32-bit PC does unless each step is stored), each of these
// shows, sounds or ends otherwise.
class SinglePrecision : public GameTest, public ::testing::WithParamInterface<SinglePrecisionCase> {
};

TEST_P(SinglePrecision, EveryStepOfATickIsRoundedToItsType)
{
    const SinglePrecisionCase& c = GetParam();
    game.option2Click(c.difficulty);
    chooseDigitCount(c.digits);
    clock.now = c.start;
    game.command1Click();

    clock.now = c.tick;
    game.timer1Timer();

    EXPECT_EQ(screen.label3, c.shown);
    EXPECT_EQ(screen.label3Color, c.red ? kRed : kWhite);
    EXPECT_EQ(screen.beeps, c.beeps ? 1 : 0);
    EXPECT_EQ(screen.running, c.running);
}

INSTANTIATE_TEST_SUITE_P(Readings, SinglePrecision, ::testing::Values(
    // 0.03 × 100 is 3 in double, just under it wider: START's cut to hundredths must be of the
    // double product, or the round starts a hundredth early and its first tick shows 13.99.
    SinglePrecisionCase{"StartThreeHundredthsAfterMidnight", kNormal, "21", 0.03, 0.03, "14", false, false, true},
    // 1 − 0.01f is 0.99000001 and × 100 rounds to 99: a hundredth is left. Unrounded, the
    // product is above 99 and the round ends a tick early.
    SinglePrecisionCase{"LastHundredthIsStillLeft", kHard, "3", 0.01, 1.0, "0.01", true, false, true},
    // The same across midnight: started at 86399.5 s, 0.49 s after midnight.
    SinglePrecisionCase{"LastHundredthAcrossMidnight", kHard, "3", 86399.5, 0.49, "0.01", true, false, true},
    // 11 − 0.01f rounds to 10.9899998, and that × 100 to 1099: 3.01 is left, white and silent.
    // With the difference kept wider, the product is above 1099, and 3 shows, red, with a beep.
    SinglePrecisionCase{"JustAboveThreeStaysWhite", kNormal, "21", 0.01, 11.0, "3.01", false, false, true},
    // 0.91 beeps near 1 and 1.91 near 2; wider, 0.9 and 1.9 show, below their bounds, silent.
    SinglePrecisionCase{"NinetyOneHundredthsBeep", kHard, "3", 0.01, 0.10000004, "0.91", true, true, true},
    SinglePrecisionCase{"OneNinetyOneBeeps", kNormal, "3", 0.01, 0.100000076, "1.91", true, true, true},
    // Only the time shown: the subtraction from the limit has to start from the rounded product.
    SinglePrecisionCase{"NinetyEightHundredths", kHard, "3", 0.01, 0.030000038, "0.98", true, true, true},
    // Within the first minutes of the day: the same sums done in double show a hundredth less.
    SinglePrecisionCase{"FourHundredthsIn", kEasy, "21", 100.0, 100.04, "20.96", false, false, true},
    SinglePrecisionCase{"ElevenHundredthsIn", kEasy, "21", 100.0, 100.11, "20.89", false, false, true},
    SinglePrecisionCase{"TwentyEightHundredthsLeft", kEasy, "21", 300.0, 320.72, "0.28", true, false, true}),
    RowName{});

class TimeUp : public GameTest, public ::testing::WithParamInterface<double> {
};

TEST_P(TimeUp, HidesTheDigitsAndOpensTheAnswerBox)
{
    chooseDigitCount("21");
    startRound("012345678012345678012");
    screen.text1 = "typed too early";

    tickAfter(GetParam());

    EXPECT_FALSE(screen.running);
    EXPECT_EQ(screen.label3, "0.00");
    EXPECT_EQ(screen.label3Color, kRed);
    EXPECT_EQ(screen.label1, "");
    EXPECT_EQ(screen.text1, "");
    EXPECT_TRUE(screen.text1Enabled);
    EXPECT_EQ(screen.label2, "下の枠に数字を入れたら「答え合わせ」");
    EXPECT_EQ(game.state().QUES, "012345678012345678012");
}

// Exactly at the limit, inside its last hundredth, and long after a stalled ticker.
INSTANTIATE_TEST_SUITE_P(Elapsed, TimeUp, ::testing::Values(14.0, 13.995, 20.0));

// Seconds since midnight start again at 0 in the middle of a round.
class Midnight : public GameTest {
};

TEST_F(Midnight, ACountdownAcrossItRunsItsFullLength)
{
    chooseDigitCount("21");
    clock.now = 86395.0;
    game.command1Click();

    const std::vector<std::pair<double, std::string>> ticks{
        {86399.5, "9.5"}, {0.5, "8.5"}, {8.99, "0.01"}, {9.0, "0.00"}};
    for (const auto& [reading, shown] : ticks) {
        clock.now = reading;
        game.timer1Timer();
        EXPECT_EQ(screen.label3, shown) << reading;
    }
    EXPECT_FALSE(screen.running);
}

struct ClockCase {
    const char* name;
    double reading; // the clock at the tick, START having been pressed at 80000 s with 14 s to go
    const char* shown;
    bool running;
};

void PrintTo(const ClockCase& row, std::ostream* out) { *out << row.name; }

// Whatever the clock says, the time shown stays within 0 and the limit, and a round whose time
// ran out while the program could not run ends at the next tick.
class ClockThatMisbehaves : public GameTest, public ::testing::WithParamInterface<ClockCase> {
};

TEST_P(ClockThatMisbehaves, CannotBreakTheRound)
{
    chooseDigitCount("21");
    clock.now = 80000.0;
    game.command1Click();
    clock.now = 80001.0;
    game.timer1Timer();
    ASSERT_EQ(screen.label3, "13");

    clock.now = GetParam().reading;
    game.timer1Timer();
    EXPECT_EQ(screen.label3, GetParam().shown);
    EXPECT_EQ(screen.running, GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(Readings, ClockThatMisbehaves, ::testing::Values(
    ClockCase{"StoppedThirteenHoursAcrossMidnight", 80001.0 + 13 * 3600 - kSecondsPerDay, "0.00", false},
    ClockCase{"StoppedTwelveHoursAcrossMidnight", 80001.0 + 12 * 3600 - kSecondsPerDay, "0.00", false},
    ClockCase{"StoppedAnHourBeforeMidnight", 83601.0, "0.00", false},
    ClockCase{"BackAHalfSecondBeforeTheStart", 79999.5, "14", true},
    ClockCase{"BackTenSecondsBeforeTheStart", 79990.0, "0.00", false},
    ClockCase{"FarInTheFuture", 1e30, "0.00", false},
    ClockCase{"FarInThePast", -1e30, "14", true},
    ClockCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "13", true},
    ClockCase{"Infinite", std::numeric_limits<double>::infinity(), "13", true}), RowName{});

// A round on the real clock's arithmetic, with the three clocks of a laptop faked: the wall
// clock, which anyone can set; the monotonic clock, which stops while the machine sleeps; and
// the boot-time clock, which runs on through a suspend and which the day clock follows.
class GameOnTheDayClock : public ::testing::Test {
protected:
    GameOnTheDayClock()
    {
        game.load();
        game.option1Click(0); // 21 digits: 14 s
        game.command1Click();
    }

    void run(double seconds)
    {
        awake += seconds;
        boot += seconds;
    }
    void sleep(double seconds) { boot += seconds; }

    double wall = 45000.0;
    double awake = 500.0;
    double boot = 700.0;
    DayClock clock{[this] { return wall; }, [this] { return boot; }};
    FakeFrontEnd screen;
    FakeRandom random;
    Game game{screen, screen, clock, random, screen};
};

TEST_F(GameOnTheDayClock, AWallClockJumpNeitherShortensNorStretchesACountdown)
{
    wall += 3600.0; // a daylight-saving change
    run(5.0);
    game.timer1Timer();
    EXPECT_EQ(screen.label3, "9");

    wall -= 7200.0; // the user sets the clock back
    run(8.5);
    game.timer1Timer();
    EXPECT_EQ(screen.label3, "0.5");
    EXPECT_TRUE(screen.running);

    run(0.5);
    game.timer1Timer();
    EXPECT_FALSE(screen.running);
}

TEST_F(GameOnTheDayClock, ALaptopSuspendedMidRoundWakesToTheTimeUsedUp)
{
    DayClock awakeClock{[this] { return wall; }, [this] { return awake; }};
    const double startOfRound = clock.secondsSinceMidnight();
    run(2.0);
    game.timer1Timer();
    EXPECT_EQ(screen.label3, "12");

    sleep(600.0); // the lid is closed for ten minutes: the monotonic clock stands still
    run(0.001);
    EXPECT_NEAR(clock.secondsSinceMidnight() - startOfRound, 602.001, 1e-6);
    EXPECT_NEAR(awakeClock.secondsSinceMidnight() - startOfRound, 2.001, 1e-6); // would count on for 12 s
    game.timer1Timer();
    EXPECT_FALSE(screen.running);
    EXPECT_EQ(screen.label3, "0.00");
    EXPECT_TRUE(screen.text1Enabled);
}

TEST_F(GameOnTheDayClock, ASuspendShorterThanTheTimeLeftCountsAsTimeGone)
{
    run(1.0);
    sleep(10.0);
    game.timer1Timer();
    EXPECT_EQ(screen.label3, "3");
    EXPECT_TRUE(screen.running);
}

} // namespace
} // namespace zelqorin

// The difficulty and digit-count choices, and the time limit they fix.
#include "game/tests/GameTest.h"

namespace zelqorin {
namespace {

// Choosing a difficulty and a digit count.
class Settings : public GameTest {
};

// Clicks difficulty and digit-count options through the fixture, then reads both the game's state
// and the fake screen. A difficulty click only stores NANNI; the digit-count click turns it into
// SEIGEN and the caption, so the order of the two clicks decides the limit. Several tests then
// repeat the clicks during or after a round to show what a countdown shuts out.
TEST_F(Settings, OpensWithNoLimitAtNormalDifficultyAndTouchesNothing)
{
    EXPECT_EQ(game.state().SEIGEN, 0);
    EXPECT_EQ(game.state().NANNI, 2);
    EXPECT_TRUE(game.state().quesIsZero());
    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(screen.label3, "TIME");
}

// The limit is in hundredths of a second and the caption shows the same value in seconds: 1400
// goes with "14.00".
struct LimitCase {
    const char* name;
    int difficulty;
    const char* digits;
    int seigen;
    const char* caption;
};

// GoogleTest finds this by the type's namespace and prints the row's name in place of its raw
// bytes.
void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }


class TimeLimit : public GameTest, public ::testing::WithParamInterface<LimitCase> {
};

TEST_P(TimeLimit, FollowsDigitCountAndDifficulty)
{
    const LimitCase& c = GetParam();
    // Difficulty goes first, because the limit is worked out when the digit count is chosen.
    game.option2Click(c.difficulty);
    chooseDigitCount(c.digits);

    EXPECT_EQ(game.state().SEIGEN, c.seigen);
    EXPECT_EQ(game.state().KETA, c.digits);
    EXPECT_EQ(screen.label3, c.caption);
    EXPECT_EQ(screen.label3Color, kWhite);
}

// For each digit count the Normal limit is twice the Hard one and the Easy limit three times it:
// 700, 1400 and 2100 for 21 digits.
INSTANTIATE_TEST_SUITE_P(EveryButton, TimeLimit, ::testing::Values(
    LimitCase{"Easy21", kEasy, "21", 2100, "21.00"},
    LimitCase{"Easy18", kEasy, "18", 1800, "18.00"},
    LimitCase{"Easy15", kEasy, "15", 1500, "15.00"},
    LimitCase{"Easy12", kEasy, "12", 1200, "12.00"},
    LimitCase{"Easy9", kEasy, "9", 900, "9.00"},
    LimitCase{"Easy6", kEasy, "6", 600, "6.00"},
    LimitCase{"Easy3", kEasy, "3", 300, "3.00"},
    LimitCase{"Normal21", kNormal, "21", 1400, "14.00"},
    LimitCase{"Normal18", kNormal, "18", 1200, "12.00"},
    LimitCase{"Normal15", kNormal, "15", 1000, "10.00"},
    LimitCase{"Normal12", kNormal, "12", 800, "8.00"},
    LimitCase{"Normal9", kNormal, "9", 600, "6.00"},
    LimitCase{"Normal6", kNormal, "6", 400, "4.00"},
    LimitCase{"Normal3", kNormal, "3", 200, "2.00"},
    LimitCase{"Hard21", kHard, "21", 700, "7.00"},
    LimitCase{"Hard18", kHard, "18", 600, "6.00"},
    LimitCase{"Hard15", kHard, "15", 500, "5.00"},
    LimitCase{"Hard12", kHard, "12", 400, "4.00"},
    LimitCase{"Hard9", kHard, "9", 300, "3.00"},
    LimitCase{"Hard6", kHard, "6", 200, "2.00"},
    LimitCase{"Hard3", kHard, "3", 100, "1.00"}),
    RowName());

TEST_F(Settings, DifficultyTakesEffectAtTheNextDigitCountChoice)
{
    chooseDigitCount("21");
    game.option2Click(kHard);
    EXPECT_EQ(game.state().NANNI, 1);
    EXPECT_EQ(game.state().SEIGEN, 1400);
    EXPECT_EQ(screen.label3, "14.00");

    chooseDigitCount("21");
    EXPECT_EQ(game.state().SEIGEN, 700);
    EXPECT_EQ(screen.label3, "7.00");
}

TEST_F(Settings, DigitCountIsIgnoredDuringACountdown)
{
    chooseDigitCount("21");
    startRound("012345678012345678012");
    // Two of the 14 seconds remain, which turns the time red. An accepted digit count would turn
    // it white again, so the colour shows whether the click was ignored.
    tickAfter(12.0);
    screen.log.clear();

    chooseDigitCount("3");

    EXPECT_EQ(game.state().KETA, "21");
    EXPECT_EQ(game.state().SEIGEN, 1400);
    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(screen.label3Color, kRed);
}

TEST_F(Settings, ADigitCountChosenReadiesTheSoundOutsideACountdown)
{
    chooseDigitCount("6");
    EXPECT_EQ(screen.soundReadied, 1);
    startRound("012345");
    chooseDigitCount("3");
    // Still 1: the second choice fell within the countdown and readied nothing.
    EXPECT_EQ(screen.soundReadied, 1);
}

TEST_F(Settings, DifficultyDuringACountdownLeavesTheRoundAlone)
{
    chooseDigitCount("21");
    startRound("012345678012345678012");

    game.option2Click(kEasy);
    tickAfter(1.0);

    EXPECT_EQ(game.state().NANNI, 3);
    EXPECT_EQ(game.state().SEIGEN, 1400);
    // One second off the 14 the round began with. Had Easy's 21 seconds taken over, 20 would be
    // left.
    EXPECT_EQ(screen.label3, "13");
}

TEST_F(Settings, DigitCountChoiceAfterARoundTurnsTheRedTimeWhite)
{
    chooseDigitCount("3");
    startRound("123");
    playToTimeUp();
    // Without a red time to start from, finding it white afterwards would prove nothing.
    ASSERT_EQ(screen.label3Color, kRed);

    chooseDigitCount("6");

    EXPECT_EQ(screen.label3Color, kWhite);
    EXPECT_EQ(screen.label3, "4.00");
}

} // namespace
} // namespace zelqorin

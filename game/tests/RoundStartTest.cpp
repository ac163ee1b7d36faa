// START/RESTART: its guards, the drawing of the digits and what the window shows as a round begins.
#include "game/tests/GameTest.h"

#include "game/SeededRandom.h"

#include <cmath>
#include <vector>

namespace zelqorin {
namespace {

// What pressing START does, and when it does nothing.
class RoundStart : public GameTest {
};

using Log = std::vector<std::string>;

TEST_F(RoundStart, StartDoesNothingBeforeADigitCountIsChosen)
{
    game.command1Click();

    EXPECT_TRUE(screen.log.empty());
    EXPECT_TRUE(random.reseeds.empty());
    EXPECT_FALSE(screen.running);
}

TEST_F(RoundStart, StartDoesNothingWhileACountdownRuns)
{
    chooseDigitCount("6");
    startRound("123456");
    screen.log.clear();

    queueDigits("654321");
    game.command1Click();

    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(game.state().QUES, "123456");
}

TEST_F(RoundStart, StartClosesTheAnswerBoxShowsTheDigitsThenStartsTheTicker)
{
    chooseDigitCount("6");
    screen.log.clear();
    clock.now = 1234.5678;
    queueDigits("305718");

    game.command1Click();

    EXPECT_EQ(screen.log, (Log{"Text1: ", "Text1: disabled", "Label3 colour: white", "Label2: 数字を覚えて！！",
                               "Label1: 305718", "Timer1: start"}));
    EXPECT_EQ(game.state().QUES, "305718");
    EXPECT_EQ(game.state().TI, 1234.56f);
}

// Drawing the digits takes the window a moment (21 large glyphs, a screen reader told): the
// round's time starts once they are on the screen, so the player loses none of it.
TEST(RoundStartOnASlowScreen, TheTimeStartsOnceTheDigitsAreShown)
{
    struct SlowScreen : FakeFrontEnd {
        FakeClock* clock = nullptr;
        void setLabel1Caption(const std::string& text) override
        {
            FakeFrontEnd::setLabel1Caption(text);
            clock->now += 0.25;
        }
    };
    FakeClock clock;
    SlowScreen screen;
    screen.clock = &clock;
    FakeRandom random;
    Game game{screen, screen, clock, random, screen};
    game.load();
    game.option1Click(0); // 21 digits: 14 s
    clock.now = 1000.0;

    game.command1Click();
    game.timer1Timer(); // the first tick, as soon as the digits show

    EXPECT_EQ(screen.label1, "444444444444444444444");
    EXPECT_EQ(screen.label3, "14");
}

struct StartTimeCase {
    const char* name;
    double reading; // the clock as START is pressed
    float TI;
};

class StartTime : public GameTest, public ::testing::WithParamInterface<StartTimeCase> {
};

TEST_P(StartTime, IsCutNotRoundedToHundredths)
{
    chooseDigitCount("3");
    clock.now = GetParam().reading;
    game.command1Click();
    EXPECT_EQ(game.state().TI, GetParam().TI);
}

INSTANTIATE_TEST_SUITE_P(Readings, StartTime, ::testing::Values(
    StartTimeCase{"Midnight", 0.0, 0.0f},
    StartTimeCase{"JustUnderAHundredth", 0.009, 0.0f},
    StartTimeCase{"JustUnderTwoHundredths", 0.019, 0.01f},
    StartTimeCase{"Morning", 1234.5678, 1234.56f},
    StartTimeCase{"Afternoon", 45296.999, 45296.99f},
    StartTimeCase{"LastHundredthOfTheDay", 86399.999, 86399.99f},
    // × 100 these are whole numbers in double precision and just under them wider: the cut is of
    // the double product.
    StartTimeCase{"ThreeHundredths", 0.03, 0.03f},
    StartTimeCase{"TwelveHundredths", 0.12, 0.12f}), RowName{});

TEST_F(RoundStart, TwentyOneDigitsKeepTheirLeadingZero)
{
    chooseDigitCount("21");
    startRound("012345678876543210000");

    EXPECT_EQ(screen.label1, "012345678876543210000");
}

TEST_F(RoundStart, DigitsCoverZeroToEightAndNeverNine)
{
    chooseDigitCount("9");
    random.queued = {0.0, 0.11111, 0.11112, 0.22223, 0.5, 0.77777, 0.88888, 0.88889, std::nextafter(1.0, 0.0)};

    game.command1Click();

    EXPECT_EQ(screen.label1, "001246788");
}

// For these k the double nearest k/9 lies just below it, and 9 × it rounds up to k in double
// precision: the digit is the integer part of that product, not of one kept wider.
TEST_F(RoundStart, ADigitIsDrawnFromTheDoubleProduct)
{
    chooseDigitCount("6");
    random.queued = {1.0 / 9, 2.0 / 9, 3.0 / 9, 4.0 / 9, 6.0 / 9, 8.0 / 9};

    game.command1Click();

    EXPECT_EQ(screen.label1, "123468");
}

TEST_F(RoundStart, AnAllZeroDrawIsDrawnAgainAfterAFreshReseed)
{
    chooseDigitCount("3");
    queueDigits("000");
    startRound("501");

    EXPECT_EQ(screen.label1, "501");
    EXPECT_EQ(random.reseeds.size(), 2u);
}

// The digits a player is shown follow the moment START is pressed. Each side is a fresh run of
// the real random source with the same salt, so the time of day is all that tells the two runs
// apart: a draw that ignored it would show both the same 21 digits. With a fixed salt the
// outcome is fixed, not left to chance; that two seeds agree on 21 digits is a chance of 9^-21.
struct MomentsCase {
    const char* name;
    double first;
    double second;
};

class RoundsStartedAtDifferentMoments : public ::testing::TestWithParam<MomentsCase> {
protected:
    static std::string digitsShownAt(double moment)
    {
        FakeFrontEnd screen;
        FakeClock clock;
        SeededRandom random(0x5eed);
        Game game{screen, screen, clock, random, screen};
        game.load();
        game.option1Click(0); // "21"
        clock.now = moment;
        game.command1Click();
        return screen.label1;
    }
};

TEST_P(RoundsStartedAtDifferentMoments, ShowDifferentDigits)
{
    const std::string first = digitsShownAt(GetParam().first);
    const std::string second = digitsShownAt(GetParam().second);

    ASSERT_EQ(first.size(), 21u);
    EXPECT_NE(first, second);
}

INSTANTIATE_TEST_SUITE_P(Moments, RoundsStartedAtDifferentMoments, ::testing::Values(
    MomentsCase{"AHundredthApart", 1000.0, 1000.01},
    MomentsCase{"MorningAndEvening", 8 * 3600.0, 20 * 3600.0},
    MomentsCase{"EitherSideOfMidnight", 86399.99, 0.01}), RowName{});

TEST_F(RoundStart, StartBeginsANewRoundAtOnceAfterARoundEnds)
{
    chooseDigitCount("3");
    startRound("123");
    playToTimeUp();
    screen.text1 = "12"; // typed, never checked
    ASSERT_EQ(screen.label3Color, kRed);

    startRound("456");

    EXPECT_TRUE(screen.running);
    EXPECT_EQ(screen.label1, "456");
    EXPECT_EQ(screen.text1, "");
    EXPECT_FALSE(screen.text1Enabled);
    EXPECT_EQ(screen.label3Color, kWhite);

    playToTimeUp();
    screen.text1 = "456";
    game.command2Click();
    startRound("789");

    EXPECT_TRUE(screen.running);
    EXPECT_EQ(screen.label1, "789");
    EXPECT_EQ(screen.label2, "数字を覚えて！！");
}

} // namespace
} // namespace zelqorin

// START/RESTART: its guards, the drawing of the digits and what the window shows as a round begins.
#include "game/tests/GameTest.h"

#include <cmath>
#include <vector>

namespace zelqorin {
namespace {

using Log = std::vector<std::string>;

TEST_F(GameTest, StartDoesNothingBeforeADigitCountIsChosen)
{
    game.command1Click();

    EXPECT_TRUE(screen.log.empty());
    EXPECT_TRUE(random.reseeds.empty());
    EXPECT_FALSE(screen.running);
}

TEST_F(GameTest, StartDoesNothingWhileACountdownRuns)
{
    chooseDigitCount("6");
    startRound("123456");
    screen.log.clear();

    queueDigits("654321");
    game.command1Click();

    EXPECT_TRUE(screen.log.empty());
    EXPECT_EQ(game.state().QUES, "123456");
}

TEST_F(GameTest, StartClosesTheAnswerBoxShowsTheDigitsThenStartsTheTicker)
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

TEST_F(GameTest, StartTimeIsCutNotRoundedToHundredths)
{
    chooseDigitCount("3");
    for (const double reading : {0.0, 0.009, 1234.5678, 45296.999, 86399.999}) {
        clock.now = reading;
        game.command1Click();
        EXPECT_EQ(game.state().TI, static_cast<float>(std::trunc(reading * 100.0) / 100.0)) << reading;
        clock.now = std::fmod(reading + 60.0, kSecondsPerDay);
        game.timer1Timer();
    }
}

TEST_F(GameTest, TwentyOneDigitsKeepTheirLeadingZero)
{
    chooseDigitCount("21");
    startRound("012345678876543210000");

    EXPECT_EQ(screen.label1, "012345678876543210000");
}

TEST_F(GameTest, DigitsCoverZeroToEightAndNeverNine)
{
    chooseDigitCount("9");
    random.queued = {0.0, 0.11111, 0.11112, 0.22223, 0.5, 0.77777, 0.88888, 0.88889, std::nextafter(1.0, 0.0)};

    game.command1Click();

    EXPECT_EQ(screen.label1, "001246788");
}

TEST_F(GameTest, AnAllZeroDrawIsDrawnAgainAfterAFreshReseed)
{
    chooseDigitCount("3");
    queueDigits("000");
    startRound("501");

    EXPECT_EQ(screen.label1, "501");
    EXPECT_EQ(random.reseeds.size(), 2u);
}

TEST_F(GameTest, StartBeginsANewRoundAtOnceAfterARoundEnds)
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

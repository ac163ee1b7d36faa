// The check button: the verdict on what was typed, and the guard against judging twice.
#include "game/tests/GameTest.h"

#include <vector>

namespace zelqorin {
namespace {

// What pressing the check button does, and when it does nothing.
class AnswerCheck : public GameTest {
};

using Log = std::vector<std::string>;

// One row of the verdict table: the text typed against the digits 012340, the caption expected in
// Label2, and the beeps expected from the check alone. RowName makes the name part of the test's
// name, so it has to be unique and hold only characters a test name allows.
struct AnswerCase {
    const char* name;
    const char* typed;
    const char* verdict;
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.name; }


class Verdict : public GameTest, public ::testing::WithParamInterface<AnswerCase> {
};

TEST_P(Verdict, ComparesTheTypedTextExactly)
{
    const AnswerCase& c = GetParam();
    chooseDigitCount("6");
    startRound("012340");
    playToTimeUp();
    // Time-up empties Text1, so the answer has to be typed after it; the beeps are then zeroed to
    // leave only those of the check.
    screen.text1 = c.typed;
    screen.beeps = 0;

    game.command2Click();

    EXPECT_EQ(screen.label2, c.verdict);
    EXPECT_EQ(screen.beeps, c.beeps);
    EXPECT_EQ(screen.label1, "012340");
    EXPECT_EQ(screen.text1, c.typed);
    EXPECT_FALSE(screen.text1Enabled);
    EXPECT_TRUE(game.state().quesIsZero());
}

INSTANTIATE_TEST_SUITE_P(Answers, Verdict, ::testing::Values(
    AnswerCase{"RightWithItsLeadingZero", "012340", "正解！！", 1},
    AnswerCase{"WithoutTheLeadingZero", "12340", "間違え", 0},
    AnswerCase{"WithALeadingSpace", " 012340", "間違え", 0},
    AnswerCase{"WithATrailingSpace", "012340 ", "間違え", 0},
    AnswerCase{"InFullWidthDigits", "０１２３４０", "間違え", 0},
    AnswerCase{"OneDigitWrong", "012341", "間違え", 0},
    AnswerCase{"Empty", "", "間違え", 0}),
    RowName());

TEST_F(AnswerCheck, ARightAnswerBeepsBeforeTheVerdictShows)
{
    chooseDigitCount("3");
    startRound("507");
    playToTimeUp();
    screen.text1 = "507";
    screen.log.clear();

    game.command2Click();

    // The whole log is compared, so an extra call or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(screen.log, (Log{"beep", "Label2: 正解！！", "Label1: 507", "Text1: disabled"}));
}

TEST_F(AnswerCheck, CheckDoesNothingBeforeTheFirstRoundOrAfterAVerdict)
{
    game.command2Click();
    EXPECT_TRUE(screen.log.empty());

    chooseDigitCount("3");
    startRound("507");
    playToTimeUp();
    screen.text1 = "507";
    game.command2Click();
    screen.log.clear();

    game.command2Click();
    EXPECT_TRUE(screen.log.empty());
}

TEST_F(AnswerCheck, AnEarlyCheckIsWrongAndTheCountdownGoesOn)
{
    chooseDigitCount("3");
    startRound("507");

    game.command2Click();
    EXPECT_EQ(screen.label2, "間違え");
    EXPECT_EQ(screen.label1, "507");
    EXPECT_TRUE(screen.running);

    playToTimeUp();
    EXPECT_EQ(screen.label1, "");
    EXPECT_TRUE(screen.text1Enabled);
    EXPECT_EQ(screen.label2, "下の枠に数字を入れたら「答え合わせ」");

    // 507 is the right answer, yet the press logs nothing: the early check has spent the round's
    // one verdict, even though time-up opened the box.
    screen.text1 = "507";
    screen.log.clear();
    game.command2Click();
    EXPECT_TRUE(screen.log.empty());
}

} // namespace
} // namespace zelqorin

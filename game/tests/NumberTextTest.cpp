// Numbers as text, in the C locale and under a locale whose decimal mark is a comma.
#include "game/tests/GameTest.h"
#include "game/NumberText.h"

#include <clocale>
#include <cstdio>
#include <locale>

namespace zelqorin {
namespace {

struct TextCase {
    float value;
    const char* text;
};

const TextCase kCases[]{
    {13.57f, "13.57"}, {13.5f, "13.5"}, {13.0f, "13"}, {14.0f, "14"}, {0.07f, "0.07"},
    {0.5f, "0.5"},     {3.01f, "3.01"}, {20.99f, "20.99"}, {1.0f, "1"},
};

TEST(NumberText, WritesAtMostSevenSignificantDigitsWithoutTrailingZeros)
{
    for (const auto& c : kCases) {
        EXPECT_EQ(numberText(c.value), c.text);
    }
    EXPECT_EQ(numberText(21), "21");
    EXPECT_EQ(numberText(0), "0");
}

// Qt sets the C library's locale from the environment, so the game must not depend on it.
class GermanLocale : public GameTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the locale de_DE.UTF-8 is not installed";
        std::locale::global(std::locale("de_DE.UTF-8"));
        char comma[8];
        std::snprintf(comma, sizeof comma, "%.1f", 1.5);
        ASSERT_STREQ(comma, "1,5") << "the German locale is not in effect";
    }
    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(GermanLocale, NumbersStillUseAPoint)
{
    for (const auto& c : kCases) {
        EXPECT_EQ(numberText(c.value), c.text);
    }

    chooseDigitCount("21");
    EXPECT_EQ(screen.label3, "14.00");
    startRound("012345678012345678012");
    tickAfter(0.43);
    EXPECT_EQ(screen.label3, "13.57");
}

} // namespace
} // namespace zelqorin

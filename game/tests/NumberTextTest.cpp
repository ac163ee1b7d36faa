// Numbers as text, in the C locale and under a locale whose decimal mark is a comma.
#include "game/tests/GameTest.h"
#include "game/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <stdexcept>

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

// Every time the countdown can show is a whole number of hundredths from 0 to 21 s, divided by
// 100 in single precision: each must read as its hundredths, exactly.
TEST(NumberText, WritesEveryTimeTheCountdownCanShowAsItsHundredths)
{
    for (int hundredths = 0; hundredths <= 2100; ++hundredths) {
        std::string expected = numberText(hundredths / 100);
        const int fraction = hundredths % 100;
        if (fraction != 0) {
            expected += '.';
            expected += static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) {
                expected += static_cast<char>('0' + fraction % 10);
            }
        }
        ASSERT_EQ(numberText(static_cast<float>(hundredths) / 100.0f), expected) << hundredths << " hundredths";
    }
}

// The C library's "%.7g" in the C locale is the reference for any float: the same rounding
// (ties to even, on the exact value), the same switch to an exponent.
std::string printed(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

TEST(NumberText, WritesAnyFloatAsPrintfDoesInTheCLocale)
{
    const float edges[]{
        1234567.5f, 1234566.5f, 2097151.5f,          // exact ties: to the even neighbour
        std::nextafter(10.0f, 0.0f), 9999999.0f,      // rounding that carries into a new digit
        1e7f, 16777216.0f, 0.0001f, 0.00009999999f,   // either side of the exponent's thresholds
        std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(), -13.57f, -0.0f, 0.1f, 1.0f / 3.0f};
    for (const float value : edges) {
        EXPECT_EQ(numberText(value), printed(value)) << "the float with bits of " << std::hexfloat << value;
    }

    std::mt19937 bits(20261220);
    int compared = 0;
    while (compared < 100000) {
        const std::uint32_t pattern = bits();
        float value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ++compared;
        ASSERT_EQ(numberText(value), printed(value)) << std::hexfloat << value;
    }
    EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-inf");
}

// Qt sets the C library's locale from the environment, so the game must not depend on it.
// German writes a decimal comma. The C library knows the locale by a name of its system's; the
// C++ library may know none (MinGW's knows only "C"), and then a locale that writes a comma is
// made of the classic one and German punctuation.
class GermanLocale : public GameTest {
protected:
    struct GermanPunctuation : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
    };

    void SetUp() override
    {
        const char* const names[] = {"de_DE.UTF-8", "de-DE", "German_Germany.1252"};
        const char* german = nullptr;
        for (const char* name : names) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                german = name;
                break;
            }
        }
        ASSERT_NE(german, nullptr) << "no German locale is installed (de_DE.UTF-8 on Linux)";
        char comma[8];
        std::snprintf(comma, sizeof comma, "%.1f", 1.5);
        // The browser's C library takes any locale's name and keeps the point for all of them:
        // there, nothing reaches the game's numbers to be kept out.
        if (std::string(comma) == "1.5" && std::string(std::localeconv()->decimal_point) == ".") {
            GTEST_SKIP() << "this C library's German locale writes a point too";
        }
        try {
            std::locale::global(std::locale(german));
        } catch (const std::runtime_error&) {
            std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation));
        }
        ASSERT_STREQ(comma, "1,5") << "the German locale is not in effect";
        std::ostringstream written;
        written << 1.5;
        ASSERT_EQ(written.str(), "1,5") << "the C++ library's German locale is not in effect";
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

// The real random source: numbers in [0, 1), and a new sequence from every reseed.
#include "game/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zelqorin {
namespace {

// Draws short runs from the random source and compares them, to show that neither a repeated time
// of day nor a second source started at the same time repeats a sequence. The last test sorts many
// draws into nine digits to check range and spread.
std::vector<double> firstNumbers(SeededRandom& random, int count)
{
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(random.next());
    }
    return numbers;
}

TEST(SeededRandom, ReseedingWithTheSameTimeOfDayStartsANewSequence)
{
    SeededRandom random(42);
    random.reseed(1234.56);
    const auto first = firstNumbers(random, 8);
    random.reseed(1234.56);
    EXPECT_NE(firstNumbers(random, 8), first);
}

TEST(SeededRandom, TwoRunsStartingAtTheSameTimeOfDayDrawDifferently)
{
    SeededRandom one;
    SeededRandom other;
    one.reseed(1234.56);
    other.reseed(1234.56);
    EXPECT_NE(firstNumbers(one, 8), firstNumbers(other, 8));
}

TEST(SeededRandom, NumbersAreInTheUnitIntervalAndReachEveryDigit)
{
    SeededRandom random(7);
    random.reseed(0.0);
    std::array<int, 9> digits{};
    for (int i = 0; i < 9000; ++i) {
        const double x = random.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // The checks above stop the test before a number outside [0, 1) could index past the nine
        // counters.
        ++digits[static_cast<std::size_t>(9.0 * x)];
    }
    for (const int count : digits) {
        // A fair count strays from 1000 by about 30 typically, so 800 leaves ample room for
        // chance.
        EXPECT_GT(count, 800); // 1000 expected for each digit
    }
}

} // namespace
} // namespace zelqorin

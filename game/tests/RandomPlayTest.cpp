// Long random games through every event of the window, with the design's rules checked after each; a failure names the seed that replays it.
#include "game/tests/RandomPlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace zelqorin {
namespace {

constexpr int kGames = 400;
constexpr int kEventsPerGame = 2500;

// Plays one game from its seed; empty when every rule held.
std::string play(std::uint64_t seed)
{
    std::mt19937_64 engine(seed);
    RandomPlay game([&engine](std::uint32_t count) { return static_cast<std::uint32_t>(engine() % count); });
    for (int event = 0; event < kEventsPerGame; ++event) {
        if (std::string broken = game.step(); !broken.empty()) {
            return "event " + std::to_string(event) + ", " + broken;
        }
    }
    return {};
}

TEST(RandomPlay, KeepsEveryRuleOfTheDesign)
{
    // ZELQORIN_PLAY_SEED=N replays the one game of seed N.
    if (const char* replay = std::getenv("ZELQORIN_PLAY_SEED")) {
        const std::uint64_t seed = std::strtoull(replay, nullptr, 10);
        EXPECT_EQ(play(seed), "") << "in the game of seed " << seed;
        return;
    }
    const std::uint64_t first = std::random_device{}();
    std::cout << "random play: " << kGames << " games of " << kEventsPerGame << " events, seeds " << first << " to "
              << first + kGames - 1 << "\n";
    for (int game = 0; game < kGames; ++game) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(game);
        const std::string broken = play(seed);
        ASSERT_EQ(broken, "") << "replay with ZELQORIN_PLAY_SEED=" << seed;
    }
}

} // namespace
} // namespace zelqorin

// A game wired to fakes, with the few moves every rule test makes: choose, start, tick.
#pragma once

#include "game/tests/FakeClock.h"
#include "game/tests/FakeFrontEnd.h"
#include "game/tests/FakeRandom.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zelqorin {

inline constexpr int kEasy = 0;
inline constexpr int kNormal = 1;
inline constexpr int kHard = 2;

// Names each row of a test table after its `name` member.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

class GameTest : public ::testing::Test {
protected:
    static constexpr double kStart = 1000.0; // when startRound() presses START

    GameTest() { game.load(); }

    void chooseDigitCount(const std::string& caption)
    {
        const auto& captions = FakeFrontEnd::kOption1Captions;
        const auto at = std::find(captions.begin(), captions.end(), caption);
        ASSERT_NE(at, captions.end()) << caption;
        game.option1Click(static_cast<int>(at - captions.begin()));
    }

    // Queues uniform numbers that draw exactly these digits.
    void queueDigits(const std::string& digits)
    {
        for (const char digit : digits) {
            random.queued.push_back((digit - '0' + 0.5) / 9.0);
        }
    }

    void startRound(const std::string& digits)
    {
        queueDigits(digits);
        clock.now = kStart;
        game.command1Click();
    }

    void tickAfter(double seconds)
    {
        clock.now = kStart + seconds;
        game.timer1Timer();
    }

    void playToTimeUp() { tickAfter(60.0); }

    FakeFrontEnd screen;
    FakeClock clock;
    FakeRandom random;
    Game game{screen, screen, clock, random, screen};
};

} // namespace zelqorin

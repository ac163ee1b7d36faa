// Random play: the window's events in an order and with values a source of choices picks, and the design's rules checked after each.
#pragma once

#include "game/Game.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeFrontEnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelqorin {

// Plays one game on fakes. The choices come from outside, so the same rules serve a seeded
// engine in the everyday tests and a fuzzer's bytes.
class RandomPlay {
public:
    // Returns a whole number from 0 to below `count`; how is the caller's.
    using Choose = std::function<std::uint32_t(std::uint32_t count)>;

    explicit RandomPlay(Choose choose);

    // One event of the window, then the check of every rule: empty when all hold, else which
    // rule broke and how.
    std::string step();

private:
    class Digits;

    std::string playOneEvent();
    std::string checkRules(const std::string& event);
    std::string answerToType();

    Choose choose_;
    FakeFrontEnd screen_;
    FakeClock clock_;
    std::unique_ptr<RandomSource> digits_;
    Game game_;

    // What the rules need to remember between events.
    int nanniAtChoice_ = 2;
    int chosenIndex_ = -1;
    float lastShown_ = 0.0f;
    bool wasRunning_ = false;
};

} // namespace zelqorin

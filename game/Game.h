// The rules of the game: one operation per window event, acting on the game state and the display.
#pragma once

#include "game/Clock.h"
#include "game/Display.h"
#include "game/GameState.h"
#include "game/RandomSource.h"
#include "game/SoundInterface.h"
#include "game/Ticker.h"

#include <array>

namespace zelqorin {

// The front end calls these as the player and the ticker act; each runs to completion and
// ignores an event that does not fit the state. None of them can fail.
class Game {
public:
    Game(Display& display, Ticker& ticker, Clock& clock, RandomSource& random, SoundInterface& sound);

    void load();                   // the window has loaded
    void option2Click(int index);  // difficulty: 0 easy, 1 normal, 2 hard
    void option1Click(int index);  // digit count: 0 for "21" down to 6 for "3"
    void command1Click();          // START/RESTART
    void timer1Timer();            // one tick of the countdown
    void command2Click();          // check the answer

    const GameState& state() const { return state_; }

    // The messages a round shows in Label2: the call to memorise, the call to answer, and the
    // two verdicts.
    static constexpr const char* kMemorise = "数字を覚えて！！";
    static constexpr const char* kAnswerPrompt = "下の枠に数字を入れたら「答え合わせ」";
    static constexpr const char* kRight = "正解！！";
    static constexpr const char* kWrong = "間違え";
    static constexpr std::array<const char*, 4> kMessages{kMemorise, kAnswerPrompt, kRight, kWrong};

    // The digit count of each digit-count button, by index: what becomes KETA. The buttons'
    // captions show the same numbers; the rules take them from here, not from the window.
    static constexpr std::array<const char*, 7> kDigitCounts{"21", "18", "15", "12", "9", "6", "3"};

private:
    void drawQuestion();

    Display& display_;
    Ticker& ticker_;
    Clock& clock_;
    RandomSource& random_;
    SoundInterface& sound_;
    GameState state_;
};

} // namespace zelqorin

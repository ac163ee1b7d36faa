// The rules of the game: one operation per window event, acting on the game state and the display.
#pragma once

#include "game/Clock.h"
#include "game/Display.h"
#include "game/GameState.h"
#include "game/RandomSource.h"
#include "game/SoundInterface.h"
#include "game/Ticker.h"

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

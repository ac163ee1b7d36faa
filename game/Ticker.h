// The periodic ticker that drives the countdown; its ticks come back to the game as Game::timer1Timer().
#pragma once

namespace zelqorin {

class Ticker {
public:
    virtual ~Ticker() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace zelqorin

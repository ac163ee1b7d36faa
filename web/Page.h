// The game's page in the browser: its controls as the game's display, its frames as the ticker.
#pragma once

#include "game/Display.h"
#include "game/Game.h"
#include "game/RunningClock.h"
#include "game/SoundInterface.h"
#include "game/Ticker.h"

#include <emscripten/html5.h>

#include <array>
#include <optional>

namespace zelqorin {

// Owns the game for the life of the page and routes each event of the page's controls to it,
// as Form1 does on the desktop; the controls themselves are the page's HTML.
class Page : public Display, public Ticker {
public:
    // The running clock is the one the game's clock counts on: the page tells it when it goes
    // out of view and comes back. The sound is readied from START's own click, as the browser
    // wants.
    Page(Clock& clock, RunningClock& running, RandomSource& random, SoundInterface& sound);
    ~Page() override;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Display
    void setLabel1Caption(const std::string& text) override;
    void setLabel2Caption(const std::string& text) override;
    void setLabel3Caption(const std::string& text) override;
    void setLabel3ForeColor(Color color) override;
    std::string text1Text() const override;
    void setText1Text(const std::string& text) override;
    void setText1Enabled(bool enabled) override;

    // Ticker: a tick on every frame the browser draws, which is as often as the time can show.
    void start() override;
    void stop() override;
    bool isRunning() const override;

private:
    void end();

    static EM_BOOL onFrame(double time, void* page);
    static EM_BOOL onVisibilityChange(int type, const EmscriptenVisibilityChangeEvent* event, void* page);

    // Each option's click carries the page, the option's index and the choice it makes.
    struct OptionClick {
        Page* page = nullptr;
        int index = 0;
        void (Game::*choose)(int) = nullptr;
    };

    RunningClock& running_;
    SoundInterface& sound_;
    Game game_;
    std::array<OptionClick, 10> optionClicks_{}; // Option1(0) to (6), then Option2(0) to (2)
    std::optional<Color> label3Color_; // as last written; the style sheet's until then
    bool ticking_ = false;
    bool framesRequested_ = false;
};

} // namespace zelqorin

// A front end for tests: keeps what the player would see on each element, and a log of what they saw and heard, in order.
#pragma once

#include "game/Display.h"
#include "game/SoundInterface.h"
#include "game/Ticker.h"

#include <array>
#include <string>
#include <vector>

namespace zelqorin {

// One object plays display, ticker and sound output at once, so calls to all three interfaces land
// in a single log in call order. Setters store the value and log it in the same statement, while a
// test that writes a public field directly, as when typing into text1, leaves no entry.
class FakeFrontEnd : public Display, public Ticker, public SoundInterface {
public:
    // The window as it opens.
    std::string label1;
    std::string label2 = "スタートを押せば始まるよ～";
    std::string label3 = "TIME";
    Color label3Color = kWhite;
    std::string text1;
    bool text1Enabled = false;
    bool running = false;
    int beeps = 0;
    int soundReadied = 0;
    std::vector<std::string> log; // "Label2: 正解！！", "beep", ...

    void setLabel1Caption(const std::string& text) override { record("Label1", label1 = text); }
    void setLabel2Caption(const std::string& text) override { record("Label2", label2 = text); }
    void setLabel3Caption(const std::string& text) override { record("Label3", label3 = text); }
    void setLabel3ForeColor(Color color) override
    {
        label3Color = color;
        record("Label3 colour", color == kRed ? "red" : color == kWhite ? "white" : "other");
    }
    std::string text1Text() const override { return text1; }
    void setText1Text(const std::string& text) override { record("Text1", text1 = text); }
    // The condition assigns and then tests the new value; the entry shares the "Text1" prefix with
    // text changes.
    void setText1Enabled(bool enabled) override { record("Text1", (text1Enabled = enabled) ? "enabled" : "disabled"); }

    // No tick ever fires from here: the test moves its clock and calls timer1Timer() itself.
    void start() override
    {
        running = true;
        record("Timer1", "start");
    }
    void stop() override
    {
        running = false;
        record("Timer1", "stop");
    }
    bool isRunning() const override { return running; }

    void playSound(Sound) override
    {
        ++beeps;
        log.push_back("beep");
    }
    // Counted but kept out of the log, since nothing is heard.
    void prepareSound() override { ++soundReadied; }

    // A caption's position is the index passed to option1Click(): "18" gives 1.
    static constexpr std::array<const char*, 7> kOption1Captions{"21", "18", "15", "12", "9", "6", "3"};

private:
    void record(const std::string& element, const std::string& value) { log.push_back(element + ": " + value); }
};

} // namespace zelqorin

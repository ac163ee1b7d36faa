// How each window event plays out: the guards, the drawing of a question, the countdown step and the verdict.
#include "game/Game.h"

#include "game/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zelqorin {

namespace {

// Base time in hundredths of a second for each digit-count button, by index ("21" first).
constexpr std::array<std::int16_t, 7> kBaseTime{700, 600, 500, 400, 300, 200, 100};

// The clock runs on and only wraps at midnight, so a reading before the round's start means it
// passed midnight since, however long ago (a program stopped for half a day reads so too). Up
// to a second is allowed for, of which the start's cut to hundredths and single precision
// leave a few milliseconds at most.
constexpr float kBeforeTheStart = -1.0f;
constexpr float kDay = static_cast<float>(kSecondsPerDay);

int numericValue(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int drawDigit(RandomSource& random)
{
    const double scaled = 9.0 * random.next();
    return static_cast<int>(std::trunc(scaled));
}

} // namespace

Game::Game(Display& display, Ticker& ticker, Clock& clock, RandomSource& random, SoundInterface& sound)
    : display_(display), ticker_(ticker), clock_(clock), random_(random), sound_(sound)
{
}

void Game::load()
{
    state_.SEIGEN = 0;
    state_.NANNI = 2;
}

void Game::option2Click(int index)
{
    if (index < 0 || index > 2) {
        return;
    }
    // Takes effect at the next digit-count choice; a limit already fixed keeps its value.
    state_.NANNI = 3 - index;
}

void Game::option1Click(int index)
{
    if (ticker_.isRunning() || index < 0 || index >= static_cast<int>(kBaseTime.size())) {
        return;
    }
    display_.setLabel3ForeColor(kWhite);
    state_.KETA = kDigitCounts[static_cast<std::size_t>(index)];
    state_.SEIGEN = static_cast<std::int16_t>(state_.NANNI * kBaseTime[static_cast<std::size_t>(index)]);
    // SEIGEN is a whole number of seconds, so the quotient has no point of its own.
    display_.setLabel3Caption(numberText(state_.SEIGEN / 100) + ".00");
    sound_.prepareSound();
}

void Game::command1Click()
{
    if (state_.SEIGEN == 0 || ticker_.isRunning()) {
        return;
    }
    display_.setText1Text("");
    display_.setText1Enabled(false);
    state_.QUES.clear();
    display_.setLabel3ForeColor(kWhite);
    display_.setLabel2Caption(kMemorise);
    drawQuestion();
    display_.setLabel1Caption(state_.QUES);
    // Cut, not rounded, to hundredths in double precision, then kept in single precision. Each
    // step is stored in a variable of its own: where the machine computes wider (the x87 unit
    // of a 32-bit PC), the build has every variable rounded to its type.
    const double hundredths = clock_.secondsSinceMidnight() * 100.0;
    const double cut = std::trunc(hundredths) / 100.0;
    state_.TI = static_cast<float>(cut);
    ticker_.start();
}

void Game::drawQuestion()
{
    const int digits = numericValue(state_.KETA);
    do {
        random_.reseed(clock_.secondsSinceMidnight());
        state_.QUES = numberText(drawDigit(random_));
        for (int i = 1; i <= digits - 1; ++i) {
            state_.QUES += numberText(drawDigit(random_));
        }
    } while (state_.quesIsZero());
}

void Game::timer1Timer()
{
    // Computed afresh from the clock on every tick, in single precision throughout: one
    // operation to a variable, as at the start of a round.
    const double reading = clock_.secondsSinceMidnight();
    if (!std::isfinite(reading)) {
        return; // a clock that says nothing tells nothing of the time left
    }
    const float now = static_cast<float>(reading);
    float elapsed = now - state_.TI;
    if (elapsed < kBeforeTheStart) {
        // The time up to midnight, then on from 0. With TI in the day's second half, kDay - TI
        // is exact, so this loses no more than the plain case.
        const float toMidnight = kDay - state_.TI;
        elapsed = now + toMidnight;
    }
    // Within the limit and not below nothing, whatever the clock said; for every reading the
    // running clock gives, the design's value is already there.
    const float seigen = static_cast<float>(state_.SEIGEN);
    const float limit = seigen / 100.0f;
    const float elapsedHundredths = elapsed * 100.0f;
    const float left = seigen - elapsedHundredths;
    const float leftSeconds = std::trunc(left) / 100.0f;
    const float r = std::clamp(leftSeconds, 0.0f, limit);

    display_.setLabel3Caption(numberText(r));
    if (r <= 3) {
        display_.setLabel3ForeColor(kRed);
    }
    // The lower bounds are double: 2.90f lies above 2.9, while 1.90f and 0.90f lie below 1.9 and 0.9.
    if ((r > 2.9 && r <= 3) || (r > 1.9 && r <= 2) || (r > 0.9 && r <= 1)) {
        sound_.playSound(Sound::Beep);
    }
    if (r <= 0) {
        ticker_.stop();
        display_.setLabel1Caption("");
        display_.setText1Enabled(true);
        display_.setText1Text("");
        display_.setLabel3Caption("0.00");
        display_.setLabel2Caption(kAnswerPrompt);
    }
}

void Game::command2Click()
{
    if (state_.quesIsZero()) {
        return;
    }
    // Exact text comparison: no trimming, no full-width folding, no numeric value.
    if (display_.text1Text() == state_.QUES) {
        sound_.playSound(Sound::Beep);
        display_.setLabel2Caption(kRight);
    } else {
        display_.setLabel2Caption(kWrong);
    }
    display_.setLabel1Caption(state_.QUES);
    state_.QUES.clear();
    display_.setText1Enabled(false);
}

} // namespace zelqorin

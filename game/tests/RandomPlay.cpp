// The events random play can pick, the answers it types, and the rules it checks after each event.
#include "game/tests/RandomPlay.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace zelqorin {

namespace {

// Drives one game on fakes with events a supplied chooser picks, and holds the results against
// rules worked out separately. Each step notes the state, plays one event, judges the verdict of a
// check, then passes the event's text on to the remaining rules, which tell ticks from clicks by
// it. The limit is rebuilt from this table as entry times difficulty: index 0 at difficulty 2
// gives 1400 hundredths of a second.
constexpr std::array<int, 7> kBaseTime{700, 600, 500, 400, 300, 200, 100};

std::string fullWidth(const std::string& digits)
{
    std::string wide;
    for (const char digit : digits) {
        wide += "\xEF\xBC"; // U+FF10 + digit, in UTF-8
        wide += static_cast<char>(0x90 + (digit - '0'));
    }
    return wide;
}

// strtof stops at the first character it cannot use, so "12.5" passes and "12.5s" does not. Empty
// text needs its own test, as there the stop and the end coincide.
bool isNumberText(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

} // namespace

// Digits drawn from the play's own choices, so a seed or a fuzzer's input decides them too.
class RandomPlay::Digits : public RandomSource {
public:
    explicit Digits(Choose& choose) : choose_(choose) {}
    void reseed(double) override {}
    // The largest result is 1048575/1048576, so it stays below 1 and a digit cut from 9 times it
    // is at most 8.
    double next() override { return static_cast<double>(choose_(1u << 20)) / static_cast<double>(1u << 20); }

private:
    Choose& choose_;
};

// Members are built in the header's order: choose_ must exist before Digits refers to it, and
// digits_ before game_ is given it.
RandomPlay::RandomPlay(Choose choose)
    : choose_(std::move(choose)),
      digits_(std::make_unique<Digits>(choose_)),
      game_(screen_, screen_, clock_, *digits_, screen_)
{
    clock_.now = static_cast<double>(choose_(86400 * 100)) / 100.0;
    game_.load();
}

std::string RandomPlay::answerToType()
{
    const std::string& question = game_.state().QUES;
    switch (choose_(6)) {
    case 0: return "";
    case 1: return question;
    case 2: return " " + question;
    case 3: return fullWidth(question);
    case 4: return std::string(32767, static_cast<char>('0' + choose_(10)));
    default: return std::to_string(choose_(1000000));
    }
}

std::string RandomPlay::playOneEvent()
{
    switch (choose_(10)) {
    case 0: {
        const int index = static_cast<int>(choose_(3));
        game_.option2Click(index);
        return "Option2(" + std::to_string(index) + ")";
    }
    case 1: {
        const int index = static_cast<int>(choose_(7));
        // A click during a countdown must leave the limit alone, so what is remembered stays too.
        // NANNI is kept as of this choice, since a later Option2 click changes it but not SEIGEN.
        if (!screen_.running) {
            nanniAtChoice_ = game_.state().NANNI;
            chosenIndex_ = index;
        }
        game_.option1Click(index);
        return "Option1(" + std::to_string(index) + ")";
    }
    case 2:
        game_.command1Click();
        return "START";
    case 3: {
        // The player types only where the box takes input, then checks.
        if (screen_.text1Enabled) {
            screen_.text1 = answerToType();
        }
        game_.command2Click();
        return "check";
    }
    default: {
        // Mostly the next millisecond or so; now and then a stall, rarely one of hours.
        const std::uint32_t kind = choose_(100);
        const double step = kind < 90 ? choose_(50) / 1000.0 : kind < 99 ? choose_(3000) / 1000.0 : choose_(50000);
        // Wrapping at the day's end lets a countdown run across midnight, where the reading falls
        // but the time left must not rise.
        clock_.now = std::fmod(clock_.now + step, kSecondsPerDay);
        if (screen_.running) {
            game_.timer1Timer();
        }
        return "tick after " + std::to_string(step) + " s";
    }
    }
}

std::string RandomPlay::step()
{
    const bool pendingBefore = !game_.state().quesIsZero();
    const std::string question = game_.state().QUES;
    const bool startedBefore = screen_.running;
    const std::string event = playOneEvent();
    screen_.log.clear();

    if (event == "check" && pendingBefore) {
        // The comparison is exact: for the question 305, " 305" and the full-width digits must
        // both be judged wrong.
        const std::string verdict = screen_.text1 == question ? "正解！！" : "間違え";
        if (screen_.label2 != verdict || !game_.state().quesIsZero() || screen_.text1Enabled) {
            return event + ": the verdict is not " + verdict + " with the question closed";
        }
    }
    if (event == "START" && !startedBefore && screen_.running) {
        // A new round may show up to its whole limit, 14.0 for a SEIGEN of 1400. Keeping the last
        // round's low value would make the first tick look like a rise.
        lastShown_ = static_cast<float>(game_.state().SEIGEN) / 100.0f;
    }
    const std::string broken = checkRules(event);
    // Set only after the rules have run: they need the state before this event to recognise the
    // tick that ended a countdown.
    wasRunning_ = screen_.running;
    return broken;
}

std::string RandomPlay::checkRules(const std::string& event)
{
    const GameState& state = game_.state();
    if (state.NANNI < 1 || state.NANNI > 3) {
        return event + ": NANNI is " + std::to_string(state.NANNI);
    }
    // Zero means no limit is set yet. The index is tested first, so a limit that appears without a
    // choice is reported instead of reading the table at -1.
    if (state.SEIGEN != 0
        && (chosenIndex_ < 0 || state.SEIGEN != nanniAtChoice_ * kBaseTime[static_cast<std::size_t>(chosenIndex_)])) {
        return event + ": SEIGEN is " + std::to_string(state.SEIGEN);
    }
    if (screen_.running) {
        if (!screen_.text1.empty() || screen_.text1Enabled) {
            return event + ": the answer box takes input during the countdown";
        }
        const std::string& digits = screen_.label1;
        if (digits.size() != std::stoul(state.KETA) || digits.find_first_not_of("012345678") != std::string::npos
            || digits.find_first_not_of('0') == std::string::npos) {
            return event + ": Label1 shows \"" + digits + "\" for " + state.KETA + " digits";
        }
        // The time a tick computed; until the round's first tick, the last round's end still shows.
        float shown = 0.0f;
        if (event.rfind("tick", 0) == 0) {
            if (!isNumberText(screen_.label3, shown)) {
                return event + ": the time shown is \"" + screen_.label3 + "\"";
            }
            if (shown < 0.0f || shown > static_cast<float>(state.SEIGEN) / 100.0f) {
                return event + ": the time shown, " + screen_.label3 + ", is outside the limit";
            }
            // An equal time is allowed, because a tick can advance the clock by 0 ms.
            if (shown > lastShown_) {
                return event + ": the time shown went up to " + screen_.label3;
            }
            lastShown_ = shown;
        }
    } else if (wasRunning_ && event.rfind("tick", 0) == 0) {
        if (screen_.label3 != "0.00" || !screen_.label1.empty() || !screen_.text1Enabled || !screen_.text1.empty()) {
            return event + ": time-up did not show 0.00 with the digits gone and the box open";
        }
    }
    return {};
}

} // namespace zelqorin

// The beep every front end plays through: requests close together heard as one, and none played late.
#pragma once

#include "game/Clock.h"
#include "game/SoundInterface.h"

#include <optional>

namespace zelqorin {

// The countdown asks for a beep on every tick inside a mark's window, a thousand a second:
// requests that come within kBeepMilliseconds of the last beep merge into it, so each mark is
// heard once. The span is longer than the sound of a beep and shorter than the second between
// two marks. Every front end's composition root puts this between the game and its platform's
// beep, so the rule is the same wherever the game runs.
class MergingSound : public SoundInterface {
public:
    static constexpr int kBeepMilliseconds = 250;

    // Times the requests on the game's own clock; the platform's beep sounds the ones that pass.
    MergingSound(Clock& clock, SoundInterface& platform);

    void playSound(Sound sound) override;
    void prepareSound() override;

    // A platform whose beep waits its turn (on a worker, behind a slow sound server) asks this
    // before sounding it: a beep that could not start within the span of its request is dropped
    // rather than heard off its mark, so no beep is ever played late.
    static bool isLate(double waitedSeconds);

private:
    Clock& clock_;
    SoundInterface& platform_;
    std::optional<double> lastBeep_;
};

} // namespace zelqorin

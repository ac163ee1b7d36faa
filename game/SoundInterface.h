// The sounds the game makes; the front end decides how they reach the speaker.
#pragma once

namespace zelqorin {

enum class Sound {
    Beep, // the system beep: the countdown's last seconds and a right answer
};

class SoundInterface {
public:
    virtual ~SoundInterface() = default;

    // On every front end, requests that come within this span of the last beep merge into it,
    // so the countdown's many ticks at a mark are heard as one beep. It is longer than the sound
    // of a beep and shorter than the second between two marks.
    static constexpr int kBeepMilliseconds = 250;

    virtual void playSound(Sound sound) = 0;

    // A round can start from now on, and its last seconds beep: a front end whose first sound
    // takes long to ready may ready it now rather than when the round needs it.
    virtual void prepareSound() {}
};

} // namespace zelqorin

// The sounds the game makes; the front end decides how they reach the speaker (through MergingSound, which times them).
#pragma once

namespace zelqorin {

enum class Sound {
    Beep, // the system beep: the countdown's last seconds and a right answer
};

class SoundInterface {
public:
    virtual ~SoundInterface() = default;

    virtual void playSound(Sound sound) = 0;

    // A round can start from now on, and its last seconds beep: a front end whose first sound
    // takes long to ready may ready it now rather than when the round needs it.
    virtual void prepareSound() {}
};

} // namespace zelqorin

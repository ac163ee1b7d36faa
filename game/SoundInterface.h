// The sounds the game makes; the front end decides how they reach the speaker.
#pragma once

namespace zelqorin {

enum class Sound {
    Beep, // the system beep: the countdown's last seconds and a right answer
};

class SoundInterface {
public:
    virtual ~SoundInterface() = default;

    virtual void playSound(Sound sound) = 0;
};

} // namespace zelqorin

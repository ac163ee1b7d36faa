// The system beep on Windows: the system's default sound, asked for on the sound worker so that no tick waits for it.
#pragma once

#include "game/SoundInterface.h"
#include "window/SoundWorker.h"

namespace zelqorin {

// MessageBeep queues the sound with the system and returns, but the call itself can take long
// the first time (it loads the sound's libraries) or while the audio service is busy, so the
// SoundWorker makes it.
class SystemSound : public SoundInterface {
public:
    SystemSound();

    void playSound(Sound sound) override;

private:
    SoundWorker worker_;
};

} // namespace zelqorin

// The sound seam for window tests: counts the beeps the player would hear.
#pragma once

#include "game/SoundInterface.h"

namespace zelqorin {

class FakeSound : public SoundInterface {
public:
    int beeps = 0;

    void playSound(Sound) override { ++beeps; }
};

} // namespace zelqorin

// The beep in the browser: a short tone through Web Audio, once the player has let the page make sound.
#pragma once

#include "game/SoundInterface.h"

namespace zelqorin {

class WebSound : public SoundInterface {
public:
    void playSound(Sound sound) override;
    // Readies the page's audio: called from a click's own handler, the one place the browser
    // lets a page start it.
    void prepareSound() override;
};

} // namespace zelqorin

// MessageBeep as the sound worker's speaker.
#include "window/windows/SystemSound.h"

#include <windows.h>

#include <memory>

namespace zelqorin {

namespace {

class MessageBeepSpeaker final : public SoundWorker::Speaker {
public:
    // MB_OK: the sound the system plays for a plain message, its "Default Beep".
    bool play() override { return MessageBeep(MB_OK) != 0; }
};

} // namespace

SystemSound::SystemSound() : worker_(std::make_unique<MessageBeepSpeaker>())
{
}

void SystemSound::playSound(Sound)
{
    worker_.request();
}

} // namespace zelqorin

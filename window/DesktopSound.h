// The system beep: the desktop's "bell" event sound through libcanberra, or the toolkit's beep where no sound server answers.
#pragma once

#include "game/SoundInterface.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace zelqorin {

// Talking to the sound server can block, for half a minute when the server hangs, so a worker
// thread does it; the event loop only hands it a request. Requests that come while the last
// beep still sounds merge into it, so the countdown's ticks, a thousand a second, are heard as
// one beep per mark. Destroying this never waits on the server: a worker stuck in a call is
// left to finish on its own.
class DesktopSound : public QObject, public SoundInterface {
    Q_OBJECT

public:
    explicit DesktopSound(QObject* parent = nullptr);
    ~DesktopSound() override;

    void playSound(Sound sound) override;

    // Longer than the bell sound, shorter than the second between two marks.
    static constexpr int kBeepMilliseconds = 250;

private:
    struct Channel;

    void toolkitBeep();

    QElapsedTimer sinceLastBeep_;
    std::shared_ptr<Channel> channel_;
};

} // namespace zelqorin

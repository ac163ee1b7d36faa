// The system beep on Windows: the system's default sound, asked for by a worker thread so that no tick waits for it.
#pragma once

#include "game/SoundInterface.h"

#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace zelqorin {

// MessageBeep queues the sound with the system and returns, but the call itself can take long
// the first time (it loads the sound's libraries) or while the audio service is busy, so a worker
// thread makes it; the event loop only hands it a request. Requests that come while the last
// beep still sounds merge into it, so the countdown's ticks are heard as one beep per mark. A
// request the worker reaches more than kDeadlineMilliseconds after it came is dropped rather
// than played late. Destroying this gives the worker at most 100 ms to finish: one stuck in the
// call is left to finish on its own.
class WindowsSound : public QObject, public SoundInterface {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    // Sounds the beep; it is told when the beep was asked for. Tests give one of their own.
    using Player = std::function<void(Clock::time_point requestedAt)>;

    explicit WindowsSound(QObject* parent = nullptr, Player player = {});
    ~WindowsSound() override;

    void playSound(Sound sound) override;

    static constexpr int kDeadlineMilliseconds = 250;

private:
    struct Channel;

    QElapsedTimer sinceLastBeep_;
    std::shared_ptr<Channel> channel_;
};

} // namespace zelqorin

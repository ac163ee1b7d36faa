// The system beep: the desktop's "bell" event sound through libcanberra, or the toolkit's beep where the sound server does not take it in time.
#pragma once

#include "game/SoundInterface.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>

namespace zelqorin {

// Talking to the sound server can block, for half a minute when the server hangs, so a worker
// thread does it; the event loop only hands it a request. Requests that come while the last
// beep still sounds merge into it, so the countdown's ticks, a thousand a second, are heard as
// one beep per mark.
//
// A beep the server has not taken within kDeadlineMilliseconds sounds as the fallback instead,
// and is not played late. When a call fails, the worker connects afresh for the next beep, so a
// server that comes back, or a new one, is used again. Destroying this gives the worker at most
// 100 ms to finish: one stuck in a call to the server is left to finish on its own.
class DesktopSound : public QObject, public SoundInterface {
    Q_OBJECT

public:
    using Fallback = std::function<void()>;

    // The fallback is the toolkit's beep unless a test gives another.
    explicit DesktopSound(QObject* parent = nullptr, Fallback fallback = {});
    ~DesktopSound() override;

    void playSound(Sound sound) override;
    // Connects to the sound server, on the worker, if it has not yet.
    void prepareSound() override;

    // How long the server has to take a beep before the fallback sounds.
    static constexpr int kDeadlineMilliseconds = 250;

private:
    struct Channel;

    QElapsedTimer sinceLastBeep_;
    Fallback fallback_;
    std::shared_ptr<Channel> channel_;
};

} // namespace zelqorin

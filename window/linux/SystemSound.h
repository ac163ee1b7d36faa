// The system beep: the desktop's "bell" event sound through libcanberra, or the toolkit's beep where the sound server does not take it in time.
#pragma once

#include "game/SoundInterface.h"
#include "window/SoundWorker.h"

#include <QObject>

#include <functional>

namespace zelqorin {

// The bell is sounded on a SoundWorker, so a hung sound server holds up no tick. A beep the
// server has not taken within MergingSound::kBeepMilliseconds sounds as the fallback instead,
// and the worker does not play it late. When a call fails, the worker connects afresh for the
// next beep, so a server that comes back, or a new one, is used again.
class SystemSound : public QObject, public SoundInterface {
    Q_OBJECT

public:
    using Fallback = std::function<void()>;

    // The fallback is the toolkit's beep unless a test gives another.
    explicit SystemSound(QObject* parent = nullptr, Fallback fallback = {});
    ~SystemSound() override;

    void playSound(Sound sound) override;
    // Connects to the sound server, on the worker, if it has not yet.
    void prepareSound() override;

private:
    Fallback fallback_;
    SoundWorker worker_;
};

} // namespace zelqorin

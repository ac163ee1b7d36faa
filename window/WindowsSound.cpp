// The beep worker on Windows: MessageBeep on a thread of its own, fed by the event loop's latest request, which it drops once past its deadline.
#include "window/WindowsSound.h"

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zelqorin {

// What the event loop and the worker share. The worker holds it too, so a worker that outlives
// the WindowsSound still finds it.
struct WindowsSound::Channel {
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t requested = 0; // the number of the latest request
    Clock::time_point requestedAt;
    bool stopping = false;
    bool finished = false;
    Player player;

    void serve()
    {
        std::uint64_t done = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this, done] { return stopping || requested > done; });
            if (stopping) {
                break;
            }
            done = requested;
            const Clock::time_point at = requestedAt;
            if (Clock::now() - at > std::chrono::milliseconds(kDeadlineMilliseconds)) {
                continue;
            }
            lock.unlock();
            player(at);
            lock.lock();
        }
        finished = true;
        wake.notify_all();
    }
};

WindowsSound::WindowsSound(QObject* parent, Player player) : QObject(parent), channel_(std::make_shared<Channel>())
{
    // MB_OK: the sound the system plays for a plain message, its "Default Beep".
    channel_->player = player ? std::move(player) : Player([](Clock::time_point) { MessageBeep(MB_OK); });
    std::thread([channel = channel_] { channel->serve(); }).detach();
}

WindowsSound::~WindowsSound()
{
    std::unique_lock lock(channel_->mutex);
    channel_->stopping = true;
    channel_->wake.notify_all();
    channel_->wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return channel_->finished; });
}

void WindowsSound::playSound(Sound)
{
    if (sinceLastBeep_.isValid() && sinceLastBeep_.elapsed() < kBeepMilliseconds) {
        return;
    }
    sinceLastBeep_.start();
    {
        const std::lock_guard lock(channel_->mutex);
        ++channel_->requested;
        channel_->requestedAt = Clock::now();
    }
    channel_->wake.notify_all();
}

} // namespace zelqorin

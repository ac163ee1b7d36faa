// The beep worker: one libcanberra context on a thread of its own, fed by the event loop's requests.
#include "window/DesktopSound.h"

#include "window/Version.h"

#include <QApplication>

#include <canberra.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelqorin {

// What the event loop and the worker share. The worker holds it too, so a worker that outlives
// the DesktopSound still finds it.
struct DesktopSound::Channel {
    std::mutex mutex;
    std::condition_variable wake;
    int requests = 0;
    bool stopping = false;
    bool finished = false;
    DesktopSound* owner = nullptr; // cleared, under the mutex, when the owner goes

    void serve();
};

void DesktopSound::Channel::serve()
{
    ca_context* context = nullptr;
    const bool connected = ca_context_create(&context) == CA_SUCCESS
        && ca_context_change_props(context, CA_PROP_APPLICATION_NAME, version::kInternalName,
                                   CA_PROP_APPLICATION_ID, version::kDesktopFileName, nullptr) == CA_SUCCESS
        && ca_context_open(context) == CA_SUCCESS;

    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || requests > 0; });
        if (stopping) {
            break;
        }
        requests = 0;
        lock.unlock();
        const bool played = connected
            && ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "beep",
                               CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr) == CA_SUCCESS;
        lock.lock();
        if (!played && owner != nullptr) {
            QMetaObject::invokeMethod(owner, &DesktopSound::toolkitBeep, Qt::QueuedConnection);
        }
    }
    lock.unlock();
    if (context != nullptr) {
        ca_context_destroy(context);
    }
    lock.lock();
    finished = true;
    wake.notify_all();
}

DesktopSound::DesktopSound(QObject* parent) : QObject(parent), channel_(std::make_shared<Channel>())
{
    channel_->owner = this;
    std::thread([channel = channel_] { channel->serve(); }).detach();
}

DesktopSound::~DesktopSound()
{
    std::unique_lock lock(channel_->mutex);
    channel_->owner = nullptr;
    channel_->stopping = true;
    channel_->wake.notify_all();
    // A worker that is not stuck is done within a few milliseconds; give it that, not more.
    channel_->wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return channel_->finished; });
}

void DesktopSound::playSound(Sound)
{
    if (sinceLastBeep_.isValid() && sinceLastBeep_.elapsed() < kBeepMilliseconds) {
        return;
    }
    sinceLastBeep_.start();
    {
        const std::lock_guard lock(channel_->mutex);
        ++channel_->requests;
    }
    channel_->wake.notify_all();
}

void DesktopSound::toolkitBeep()
{
    QApplication::beep();
}

} // namespace zelqorin

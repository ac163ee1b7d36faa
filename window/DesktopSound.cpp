// The beep worker: libcanberra, loaded when first needed, and its context on a thread of its own, fed by the event loop's requests, made anew after a failed call; and the deadline for each beep.
#include "window/DesktopSound.h"

#include "window/Version.h"

#include <QApplication>
#include <QTimer>

#include <canberra.h>
#include <dlfcn.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>

namespace zelqorin {

namespace {

using Clock = std::chrono::steady_clock;

// libcanberra, loaded by the worker for the first beep rather than by the loader at start-up,
// with the libraries it needs itself. It stays loaded: a worker stuck in it may outlive us.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;

    bool load()
    {
        if (destroy != nullptr) {
            return true;
        }
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        const auto find = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        return find(create, "ca_context_create") && find(changeProps, "ca_context_change_props")
            && find(open, "ca_context_open") && find(play, "ca_context_play") && find(destroy, "ca_context_destroy");
    }
};

ca_context* openContext(Canberra& canberra)
{
    ca_context* context = nullptr;
    if (!canberra.load() || canberra.create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    if (canberra.changeProps(context, CA_PROP_APPLICATION_NAME, version::kInternalName, CA_PROP_APPLICATION_ID,
                             version::kDesktopFileName, nullptr)
            != CA_SUCCESS
        || canberra.open(context) != CA_SUCCESS) {
        canberra.destroy(context);
        return nullptr;
    }
    return context;
}

bool play(const Canberra& canberra, ca_context* context)
{
    return context != nullptr
        && canberra.play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "beep",
                         CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr)
        == CA_SUCCESS;
}

} // namespace

// What the event loop and the worker share. The worker holds it too, so a worker that outlives
// the DesktopSound still finds it.
struct DesktopSound::Channel {
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t requested = 0;       // the number of the latest request
    Clock::time_point requestedAt;     // when it came
    std::uint64_t taken = 0;           // the latest request the server took
    bool connectWanted = false;        // connect ahead of the first beep
    bool stopping = false;
    bool finished = false;

    void serve();
};

void DesktopSound::Channel::serve()
{
    // Connected once a round can start (prepareSound) or for the first beep, not at start-up:
    // the connection loads the sound server's client libraries, dozens of them, which the window
    // has no need of before then.
    Canberra canberra;
    ca_context* context = nullptr;
    std::uint64_t done = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this, done, &context] {
            return stopping || requested > done || (connectWanted && context == nullptr);
        });
        if (stopping) {
            break;
        }
        if (requested == done) {
            connectWanted = false;
            lock.unlock();
            context = openContext(canberra);
            lock.lock();
            continue;
        }
        done = requested;
        // A request past its deadline has sounded as the fallback already.
        if (Clock::now() - requestedAt > std::chrono::milliseconds(kDeadlineMilliseconds)) {
            continue;
        }
        lock.unlock();
        if (context == nullptr) {
            context = openContext(canberra);
        }
        bool played = play(canberra, context);
        if (!played) {
            // The server went, or never was: a new connection, to it or to whichever came instead.
            if (context != nullptr) {
                canberra.destroy(context);
            }
            context = openContext(canberra);
            played = play(canberra, context);
        }
        lock.lock();
        if (played) {
            taken = done;
        }
    }
    lock.unlock();
    if (context != nullptr) {
        canberra.destroy(context);
    }
    lock.lock();
    finished = true;
    wake.notify_all();
}

DesktopSound::DesktopSound(QObject* parent, Fallback fallback)
    : QObject(parent),
      fallback_(fallback ? std::move(fallback) : Fallback([] { QApplication::beep(); })),
      channel_(std::make_shared<Channel>())
{
    std::thread([channel = channel_] {
        // Named, so that top, gdb and a profile tell the sound's time from the window's.
        pthread_setname_np(pthread_self(), "zelqorin-sound");
        channel->serve();
    }).detach();
}

DesktopSound::~DesktopSound()
{
    std::unique_lock lock(channel_->mutex);
    channel_->stopping = true;
    channel_->wake.notify_all();
    // A worker that is not stuck is done within a few milliseconds; give it that, not more.
    channel_->wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return channel_->finished; });
}

void DesktopSound::prepareSound()
{
    {
        const std::lock_guard lock(channel_->mutex);
        channel_->connectWanted = true;
    }
    channel_->wake.notify_all();
}

void DesktopSound::playSound(Sound)
{
    if (sinceLastBeep_.isValid() && sinceLastBeep_.elapsed() < kBeepMilliseconds) {
        return;
    }
    sinceLastBeep_.start();
    std::uint64_t request = 0;
    {
        const std::lock_guard lock(channel_->mutex);
        request = ++channel_->requested;
        channel_->requestedAt = Clock::now();
    }
    channel_->wake.notify_all();
    QTimer::singleShot(kDeadlineMilliseconds, this, [this, request] {
        bool taken = false;
        {
            const std::lock_guard lock(channel_->mutex);
            taken = channel_->taken >= request;
        }
        if (!taken) {
            fallback_();
        }
    });
}

} // namespace zelqorin

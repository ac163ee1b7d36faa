// The worker's loop: the latest request sounded unless late, readying on request, and a bounded wait for it at the end.
#include "window/SoundWorker.h"

#include "game/MergingSound.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace zelqorin {

namespace {

using SteadyClock = std::chrono::steady_clock;

} // namespace

// What the event loop and the worker share. The worker holds it too, so a worker that outlives
// the SoundWorker still finds it, and its speaker.
struct SoundWorker::Channel {
    std::mutex mutex;
    std::condition_variable wake;
    std::uint64_t requested = 0;   // the number of the latest request
    SteadyClock::time_point requestedAt;
    std::uint64_t taken = 0;       // the latest request the system took
    bool prepareWanted = false;
    bool stopping = false;
    bool finished = false;
    std::unique_ptr<Speaker> speaker;

    void serve();
};

void SoundWorker::Channel::serve()
{
    speaker->started();
    std::uint64_t done = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this, done] { return stopping || requested > done || prepareWanted; });
        if (stopping) {
            break;
        }
        if (requested == done) {
            prepareWanted = false;
            lock.unlock();
            speaker->prepare();
            lock.lock();
            continue;
        }
        done = requested;
        if (MergingSound::isLate(std::chrono::duration<double>(SteadyClock::now() - requestedAt).count())) {
            continue;
        }
        lock.unlock();
        const bool played = speaker->play();
        lock.lock();
        if (played) {
            taken = done;
        }
    }
    lock.unlock();
    speaker->stopped();
    lock.lock();
    finished = true;
    wake.notify_all();
}

SoundWorker::SoundWorker(std::unique_ptr<Speaker> speaker) : channel_(std::make_shared<Channel>())
{
    channel_->speaker = std::move(speaker);
    std::thread([channel = channel_] { channel->serve(); }).detach();
}

SoundWorker::~SoundWorker()
{
    std::unique_lock lock(channel_->mutex);
    channel_->stopping = true;
    channel_->wake.notify_all();
    // A worker that is not stuck is done within a few milliseconds; give it that, not more.
    channel_->wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return channel_->finished; });
}

std::uint64_t SoundWorker::request()
{
    std::uint64_t request = 0;
    {
        const std::lock_guard lock(channel_->mutex);
        request = ++channel_->requested;
        channel_->requestedAt = SteadyClock::now();
    }
    channel_->wake.notify_all();
    return request;
}

void SoundWorker::prepare()
{
    {
        const std::lock_guard lock(channel_->mutex);
        channel_->prepareWanted = true;
    }
    channel_->wake.notify_all();
}

bool SoundWorker::taken(std::uint64_t request) const
{
    const std::lock_guard lock(channel_->mutex);
    return channel_->taken >= request;
}

} // namespace zelqorin

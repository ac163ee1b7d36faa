// The thread a platform's beep is sounded on, so that no tick waits for a call that may block.
#pragma once

#include <cstdint>
#include <memory>

namespace zelqorin {

// Talking to the system's sound can block: a sound server that hangs holds a call for half a
// minute, and even a call that only queues the sound loads libraries the first time. So a worker
// thread makes the calls and the event loop only hands it requests. The worker keeps only the
// latest request: one that comes while it is busy replaces any it has not reached. A request it
// reaches late (MergingSound::isLate) is dropped rather than played late. Destroying this gives
// the worker at most 100 ms to finish: one stuck in a call is left to finish on its own, with
// what it needs.
class SoundWorker {
public:
    // What the worker calls, each on the worker's thread and never two at once.
    class Speaker {
    public:
        virtual ~Speaker() = default;
        // First of all.
        virtual void started() {}
        // Readies the sound ahead of the first beep, when asked to.
        virtual void prepare() {}
        // Sounds one beep, and says whether the system took it.
        virtual bool play() = 0;
        // Last of all, once asked to stop.
        virtual void stopped() {}
    };

    explicit SoundWorker(std::unique_ptr<Speaker> speaker);
    ~SoundWorker();
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    // Hands the worker a beep; the number it gives is for taken().
    std::uint64_t request();
    // Has the worker ready the sound when it has no beep to sound.
    void prepare();
    // Whether the system took that request or a later one.
    bool taken(std::uint64_t request) const;

private:
    struct Channel;

    std::shared_ptr<Channel> channel_;
};

} // namespace zelqorin

// The desktop's bell on the sound worker: libcanberra, loaded when first needed, its context made anew after a failed call; and the fallback for a beep not taken in time.
#include "window/linux/SystemSound.h"

#include "game/MergingSound.h"
#include "window/Version.h"

#include <QApplication>
#include <QTimer>

#include <canberra.h>
#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace zelqorin {

namespace {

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

bool playBell(const Canberra& canberra, ca_context* context)
{
    return context != nullptr
        && canberra.play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "beep",
                         CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr)
        == CA_SUCCESS;
}

// The bell on the worker's thread: libcanberra and its context are the worker's alone.
class CanberraSpeaker final : public SoundWorker::Speaker {
public:
    void started() override
    {
        // Named, so that top, gdb and a profile tell the sound's time from the window's.
        pthread_setname_np(pthread_self(), "zelqorin-sound");
    }

    // Connected once a round can start (prepareSound) or for the first beep, not at start-up:
    // the connection loads the sound server's client libraries, dozens of them, which the window
    // has no need of before then.
    void prepare() override
    {
        if (context_ == nullptr) {
            context_ = openContext(canberra_);
        }
    }

    bool play() override
    {
        prepare();
        if (playBell(canberra_, context_)) {
            return true;
        }
        // The server went, or never was: a new connection, to it or to whichever came instead.
        close();
        context_ = openContext(canberra_);
        return playBell(canberra_, context_);
    }

    void stopped() override { close(); }

private:
    void close()
    {
        if (context_ != nullptr) {
            canberra_.destroy(context_);
            context_ = nullptr;
        }
    }

    Canberra canberra_;
    ca_context* context_ = nullptr;
};

} // namespace

SystemSound::SystemSound(QObject* parent, Fallback fallback)
    : QObject(parent),
      fallback_(fallback ? std::move(fallback) : Fallback([] { QApplication::beep(); })),
      worker_(std::make_unique<CanberraSpeaker>())
{
}

SystemSound::~SystemSound() = default;

void SystemSound::prepareSound()
{
    worker_.prepare();
}

void SystemSound::playSound(Sound)
{
    const std::uint64_t request = worker_.request();
    QTimer::singleShot(MergingSound::kBeepMilliseconds, this, [this, request] {
        if (!worker_.taken(request)) {
            fallback_();
        }
    });
}

} // namespace zelqorin

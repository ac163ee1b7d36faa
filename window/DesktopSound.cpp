// The system beep: the desktop's "bell" event sound through libcanberra, or the toolkit's beep where no sound server answers.
#include "DesktopSound.h"

#include "Version.h"

#include <QApplication>

#include <canberra.h>

namespace zelqorin {

DesktopSound::DesktopSound(QObject* parent) : QObject(parent), worker_([this] { serve(); })
{
}

DesktopSound::~DesktopSound()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void DesktopSound::playSound(Sound)
{
    if (sinceLastBeep_.isValid() && sinceLastBeep_.elapsed() < kBeepMilliseconds) {
        return;
    }
    sinceLastBeep_.start();
    {
        const std::lock_guard lock(mutex_);
        ++requests_;
    }
    wake_.notify_one();
}

void DesktopSound::serve()
{
    ca_context* context = nullptr;
    const bool connected = ca_context_create(&context) == CA_SUCCESS
        && ca_context_change_props(context, CA_PROP_APPLICATION_NAME, version::kInternalName,
                                   CA_PROP_APPLICATION_ID, version::kDesktopFileName, nullptr) == CA_SUCCESS
        && ca_context_open(context) == CA_SUCCESS;

    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || requests_ > 0; });
        if (stopping_) {
            break;
        }
        requests_ = 0;
        lock.unlock();
        const bool played = connected
            && ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "beep",
                               CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr) == CA_SUCCESS;
        if (!played) {
            QMetaObject::invokeMethod(this, &DesktopSound::toolkitBeep, Qt::QueuedConnection);
        }
        lock.lock();
    }
    lock.unlock();
    if (context != nullptr) {
        ca_context_destroy(context);
    }
}

void DesktopSound::toolkitBeep()
{
    QApplication::beep();
}

} // namespace zelqorin

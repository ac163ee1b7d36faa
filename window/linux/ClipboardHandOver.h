// Offers what the player copied to the desktop's clipboard manager before the program leaves.
#pragma once

#include <QAbstractNativeEventFilter>

#include <chrono>

class QEventLoop;
class QWidget;

namespace zelqorin {

// On X a selection lives only as long as its owner, and the program leaves without the
// toolkit's clean-up, which is where the toolkit would hand the clipboard over (and wait up to
// five seconds for a manager that never answers). This does the same hand-over, the
// clipboard manager protocol's SAVE_TARGETS, bounded by a limit of its own.
class ClipboardHandOver final : public QAbstractNativeEventFilter {
public:
    // The request is made for the given window, which must still have its native window.
    explicit ClipboardHandOver(QWidget& window);
    ~ClipboardHandOver() override;
    ClipboardHandOver(const ClipboardHandOver&) = delete;
    ClipboardHandOver& operator=(const ClipboardHandOver&) = delete;

    // Returns once the manager has taken the clipboard, or says it cannot, or at once when the
    // program owns no clipboard or no manager runs; at the latest after the limit.
    void handOver(std::chrono::milliseconds limit);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    unsigned int managerAtom_ = 0;
    QEventLoop* waiting_ = nullptr;
};

} // namespace zelqorin

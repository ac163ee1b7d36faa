// The clipboard's hand-over on Windows: what the player copied rendered into the system's clipboard itself, where it outlives the program.
#include "window/ClipboardHandOver.h"

#include <QWidget>

#include <ole2.h>

namespace zelqorin {

ClipboardHandOver::ClipboardHandOver(QWidget& window) : window_(window)
{
}

ClipboardHandOver::~ClipboardHandOver() = default;

// The toolkit puts a copy on the clipboard as an OLE data object of its own, rendered only when
// another program asks, which goes with the program. OleFlushClipboard renders it into the
// clipboard at once, with no other program to wait for, so the limit is never reached; where the
// program owns no clipboard it does nothing.
void ClipboardHandOver::handOver(std::chrono::milliseconds)
{
    OleFlushClipboard();
}

bool ClipboardHandOver::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace zelqorin

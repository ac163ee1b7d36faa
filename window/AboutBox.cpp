// Building the about box: its two lines, its one button, its width and its place over the window.
#include "window/AboutBox.h"

#include "window/InputBlocker.h"
#include "window/PlatformParts.h"
#include "window/Version.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QShowEvent>
#include <QSpacerItem>

namespace zelqorin {

namespace {

// What a window manager's title bar takes beside the caption: the icon, the buttons, margins.
constexpr int kFrameAllowance = 120;

// A message box settles its size only as it is shown, after the dialog was placed over its window
// by the size it had before, so it stood off the middle by half its growth. Placed again here, by
// the size it keeps, before it reaches the screen: the middle of its client area on the middle of
// the window's. A window manager draws both frames alike, so the frames line up too; their
// margins, which the toolkit learns from the window manager only now and then, do not matter.
// A Wayland compositor places windows itself and takes no notice.
class AboutDialog : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QWidget* window = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        const QRect under = window->geometry();
        setGeometry(QRect(under.topLeft() + QPoint((under.width() - width()) / 2, (under.height() - height()) / 2), size()));
    }
};

// KWin gives every dialog that takes the keyboard a minimise button while the window under it is
// shown, whatever the dialog asks for, on X11 and on Wayland alike; a utility window of the
// game's window it does not: no button but close, kept above that window, and with the keyboard.
bool underKWin()
{
    return QGuiApplication::platformName() == u"xcb" && qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("KDE");
}

} // namespace

QString AboutBox::text()
{
    return QString::fromUtf8(version::kAboutTitle) + QChar(13) + QString::fromUtf8(version::kAboutCredit);
}

QMessageBox* AboutBox::open(QWidget* owner)
{
    // A screen reader can press the menu item under an open box: that brings the box forward.
    // A box closed in the same pass of the event loop is still there, hidden, until it is
    // deleted: that one is not brought forward, a new one opens.
    for (auto* shown : owner->findChildren<QMessageBox*>(QStringLiteral("AboutBox"), Qt::FindDirectChildrenOnly)) {
        if (shown->isVisible()) {
            shown->raise();
            shown->activateWindow();
            return shown;
        }
    }
    // A label breaks lines at \n, not at a lone carriage return. A message box has a title and
    // a close button in its frame, nothing to minimise or maximise.
    const QString caption = QString::fromUtf8(version::kAboutCaption);
    auto* box = new AboutDialog(QMessageBox::NoIcon, caption, text().replace(QChar(13), QChar::LineSeparator),
                                QMessageBox::Ok, owner,
                                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setObjectName(QStringLiteral("AboutBox"));
    // Wide enough for the window manager to show the caption whole, in a bold title face, beside
    // the frame's icon and close button; the text alone would make the box narrower.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont titleFont = box->font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + kFrameAllowance;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the player through its InputBlocker, while closing the window underneath still
    // ends the game at once.
    box->setWindowModality(Qt::NonModal);
    new InputBlocker(box);
    PlatformParts::relayFocus(box);
    // After the modality: a message box given one is made a plain dialog again.
    if (underKWin()) {
        box->setWindowFlags((box->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    }
    // Destroyed from outside, the box is gone for the player: so it is for the game.
    PlatformParts::watchWindow(box, [box] { box->deleteLater(); });
    box->show();
    // Without a window manager, or under one that hands new windows no focus, the keyboard
    // would stay with the window underneath, where the blocker swallows it.
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace zelqorin

// The about box: the game's title and version, and who made it.
#include "AboutBox.h"

#include "Version.h"

#include <QMessageBox>

namespace zelqorin {

QString AboutBox::text()
{
    return QStringLiteral("記憶ゲーム（ゼルコリン） zelqorin Ver,") + QLatin1String(version::kNumber) + QChar(13)
        + QStringLiteral("制作：WEZOTA COMPUTER CLUB");
}

QMessageBox* AboutBox::open(QWidget* owner)
{
    // A label breaks lines at \n, not at a lone carriage return.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("WEZOTA COMPUTER CLUB"),
                                text().replace(QChar(13), QChar::LineSeparator), QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the player through the owner's InputBlocker, while closing the window underneath
    // still ends the game at once.
    box->setWindowModality(Qt::NonModal);
    box->show();
    // Without a window manager, or under one that hands new windows no focus, the keyboard
    // would stay with the window underneath, where the blocker swallows it.
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace zelqorin

// The about box: the game's title and version, and who made it.
#include "AboutBox.h"

#include <QMessageBox>

namespace zelqorin {

QString AboutBox::text()
{
    return QStringLiteral("記憶ゲーム（ゼルコリン） zelqorin Ver,1.00") + QChar(13) + QStringLiteral("制作：WEZOTA COMPUTER CLUB");
}

QMessageBox* AboutBox::open(QWidget* parent)
{
    // A label breaks lines at \n, not at a lone carriage return.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("WEZOTA COMPUTER CLUB"),
                                text().replace(QChar(13), QChar::LineSeparator), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->open();
    return box;
}

} // namespace zelqorin

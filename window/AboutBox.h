// The about box: the game's title and version, and who made it.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace zelqorin {

class AboutBox {
public:
    // The title line and the credit line, joined by a lone carriage return.
    static QString text();
    // Opens the box with one OK button over the owner, with the keyboard, or brings forward the
    // one already open there; returns at once. The box deletes itself when closed.
    static QMessageBox* open(QWidget* owner);
};

} // namespace zelqorin

// Keeps the player's input from one window while it lives, and nothing else: its close requests still go through.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zelqorin {

// Qt's own modality also holds back the window manager's close requests, so a window under a
// modal box could not be closed; this blocks only clicks, keys and the like.
class InputBlocker : public QObject {
    Q_OBJECT

public:
    InputBlocker(QWidget* blocked, QObject* parent);
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> blocked_;
};

} // namespace zelqorin

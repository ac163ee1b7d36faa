// The countdown's ticker: a precise 1 ms timer in the window's event loop.
#pragma once

#include "game/Ticker.h"

#include <QObject>
#include <QTimer>

namespace zelqorin {

class TimerTicker : public QObject, public Ticker {
    Q_OBJECT

public:
    explicit TimerTicker(QObject* parent = nullptr);

    void start() override;
    void stop() override;
    bool isRunning() const override;

signals:
    void ticked();

private:
    QTimer timer_;
};

} // namespace zelqorin

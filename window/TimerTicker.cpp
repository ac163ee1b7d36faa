// Setting up the 1 ms precise timer and passing on start, stop and its state.
#include "window/TimerTicker.h"

namespace zelqorin {

TimerTicker::TimerTicker(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Timer1"));
    // A coarse timer may fire up to 5 % late; the countdown wants every millisecond it can get.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &TimerTicker::ticked);
}

void TimerTicker::start()
{
    timer_.start();
}

void TimerTicker::stop()
{
    timer_.stop();
}

bool TimerTicker::isRunning() const
{
    return timer_.isActive();
}

} // namespace zelqorin

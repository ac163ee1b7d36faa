// The floor of the benchmark: the game's window, controls and faces with a bare countdown, and nothing else.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <memory>

namespace Ui {
class Form1;
}

namespace zelqorin::bench {

// What any Qt program that shows this window and counts down in it must pay: the same widgets
// from the same design, in the same faces, a 1 ms precise timer, and the clock read on each
// tick. No game rules beyond the limit and a plain comparison, no sound, no announcements to a
// screen reader, no translations.
class FloorWindow : public QMainWindow {
public:
    FloorWindow();
    ~FloorWindow() override;

private:
    void start();
    void tick();
    void check();

    // The controls as the design names them.
    std::unique_ptr<Ui::Form1> design_;
    QTimer Timer1;

    int multiplier_ = 2;
    int digits_ = 0;
    int limitHundredths_ = 0;
    double start_ = 0;
    QString question_;
};

} // namespace zelqorin::bench

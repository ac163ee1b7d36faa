// The floor of the benchmark: the game's window, controls and faces with a bare countdown, and nothing else.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>

#include <array>

namespace zelqorin::bench {

// What any Qt program that shows this window and counts down in it must pay: the same widgets
// from the same design, in the same faces, a 1 ms precise timer, and the clock read on each
// tick. No game rules beyond the limit and a plain comparison, no sound, no announcements to a
// screen reader, no translations.
class FloorWindow : public QMainWindow {
public:
    FloorWindow();

private:
    void start();
    void tick();
    void check();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QRadioButton*, 7> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    QTimer Timer1;

    int multiplier_ = 2;
    int digits_ = 0;
    int limitHundredths_ = 0;
    double start_ = 0;
    QString question_;
};

} // namespace zelqorin::bench

// The floor's window: built from the game's window design, counting down, comparing an answer.
#include "bench/FloorWindow.h"

#include "game/Game.h"

#include <QMenuBar>

#include "ui_Form1.h"

#include <cmath>
#include <ctime>

namespace zelqorin::bench {

namespace {

// The clock the game reads, so that both programs pay the same for it.
double runningSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The faces Debian has for the two the design names, asked for by name: no search among the
// installed faces.
QFont face(const QFont& designed)
{
    QFont font(designed.family() == QStringLiteral("ＭＳ Ｐ明朝") ? QStringLiteral("IPAPMincho") : QStringLiteral("IPAPGothic"),
               designed.pointSize());
    font.setBold(designed.bold());
    font.setItalic(designed.italic());
    return font;
}

} // namespace

FloorWindow::FloorWindow() : Timer1(this)
{
    Ui::Form1 design;
    design.setupUi(this);
    connect(design.ENDD, &QAction::triggered, this, &QWidget::close);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont)) {
            control->setFont(face(control->font()));
        }
    }
    Label1 = design.Label1;
    Label2 = design.Label2;
    Label3 = design.Label3;
    Command1 = design.Command1;
    Command2 = design.Command2;
    Text1 = design.Text1;
    Option1 = {design.Option1_0, design.Option1_1, design.Option1_2, design.Option1_3,
               design.Option1_4, design.Option1_5, design.Option1_6};
    Option2 = {design.Option2_0, design.Option2_1, design.Option2_2};
    for (QRadioButton* option : Option1) {
        const int digits = option->text().toInt();
        connect(option, &QRadioButton::clicked, this, [this, digits] {
            if (!Timer1.isActive()) {
                digits_ = digits;
                limitHundredths_ = digits / 3 * 100 * multiplier_;
                Label3->setText(QStringLiteral("%1.00").arg(limitHundredths_ / 100));
            }
        });
    }
    for (std::size_t i = 0; i < Option2.size(); ++i) {
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { multiplier_ = 3 - static_cast<int>(i); });
    }

    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(property("clientArea").toRect().adjusted(0, -menuHeight, 0, 0));
    Command1->setFocus();

    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &FloorWindow::tick);
    connect(Command1, &QPushButton::clicked, this, &FloorWindow::start);
    connect(Command2, &QPushButton::clicked, this, &FloorWindow::check);
}

void FloorWindow::start()
{
    if (limitHundredths_ == 0 || Timer1.isActive()) {
        return;
    }
    Text1->clear();
    Text1->setEnabled(false);
    question_.clear();
    for (int i = 0; i < digits_; ++i) {
        question_ += QChar(u'0' + (std::rand() % 9));
    }
    Label1->setText(question_);
    Label2->setText(QString::fromUtf8(Game::kMemorise));
    start_ = runningSeconds();
    Timer1.start();
}

void FloorWindow::tick()
{
    const double left = std::trunc(limitHundredths_ - (runningSeconds() - start_) * 100) / 100;
    const QString shown = QString::number(left, 'g', 7);
    if (Label3->text() != shown) {
        Label3->setText(shown);
    }
    if (left <= 0) {
        Timer1.stop();
        Label1->clear();
        Text1->setEnabled(true);
        Label3->setText(QStringLiteral("0.00"));
        Label2->setText(QString::fromUtf8(Game::kAnswerPrompt));
    }
}

void FloorWindow::check()
{
    if (question_.isEmpty()) {
        return;
    }
    Label2->setText(Text1->text() == question_ ? QString::fromUtf8(Game::kRight) : QString::fromUtf8(Game::kWrong));
    Label1->setText(question_);
    question_.clear();
    Text1->setEnabled(false);
}

} // namespace zelqorin::bench

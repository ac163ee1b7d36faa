// The floor's window: built from the game's window design, counting down, comparing an answer.
#include "bench/FloorWindow.h"

#include "game/Game.h"

#include <QMenuBar>
#include <QRadioButton>

#include "ui_Form1.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace zelqorin::bench {

namespace {

// The clock the game reads, so that both programs pay the same for it.
double runningSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Whole seconds and nanoseconds join into one double: 12 s and 500000000 ns give 12.5.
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

FloorWindow::FloorWindow() : design_(std::make_unique<Ui::Form1>()), Timer1(this)
{
    design_->setupUi(this);
    connect(design_->ENDD, &QAction::triggered, this, &QWidget::close);
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont)) {
            control->setFont(face(control->font()));
        }
    }
    // Each option by its place in the design: the game's digit counts, and the difficulties from
    // the first, which gives the most time, to the last.
    for (auto* option : findChildren<QRadioButton*>()) {
        const QString name = option->objectName();
        const int place = name.back().digitValue();
        if (name.startsWith(u"Option1_")) {
            const int digits = std::atoi(Game::kDigitCounts.at(static_cast<std::size_t>(place)));
            connect(option, &QRadioButton::clicked, this, [this, digits] {
                if (!Timer1.isActive()) {
                    digits_ = digits;
                    limitHundredths_ = digits / 3 * 100 * multiplier_;
                    design_->Label3->setText(QStringLiteral("%1.00").arg(limitHundredths_ / 100));
                }
            });
        } else {
            connect(option, &QRadioButton::clicked, this, [this, place] { multiplier_ = 3 - place; });
        }
    }

    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(property("clientArea").toRect().adjusted(0, -menuHeight, 0, 0));
    design_->Command1->setFocus();

    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &FloorWindow::tick);
    connect(design_->Command1, &QPushButton::clicked, this, &FloorWindow::start);
    connect(design_->Command2, &QPushButton::clicked, this, &FloorWindow::check);
}

FloorWindow::~FloorWindow() = default;

void FloorWindow::start()
{
    if (limitHundredths_ == 0 || Timer1.isActive()) {
        return;
    }
    design_->Text1->clear();
    design_->Text1->setEnabled(false);
    question_.clear();
    for (int i = 0; i < digits_; ++i) {
        question_ += QChar(u'0' + (std::rand() % 9));
    }
    design_->Label1->setText(question_);
    design_->Label2->setText(QString::fromUtf8(Game::kMemorise));
    start_ = runningSeconds();
    Timer1.start();
}

void FloorWindow::tick()
{
    const double left = std::trunc(limitHundredths_ - (runningSeconds() - start_) * 100) / 100;
    const QString shown = QString::number(left, 'g', 7);
    if (design_->Label3->text() != shown) {
        design_->Label3->setText(shown);
    }
    if (left <= 0) {
        Timer1.stop();
        design_->Label1->clear();
        design_->Text1->setEnabled(true);
        design_->Label3->setText(QStringLiteral("0.00"));
        design_->Label2->setText(QString::fromUtf8(Game::kAnswerPrompt));
    }
}

void FloorWindow::check()
{
    if (question_.isEmpty()) {
        return;
    }
    design_->Label2->setText(design_->Text1->text() == question_ ? QString::fromUtf8(Game::kRight) : QString::fromUtf8(Game::kWrong));
    design_->Label1->setText(question_);
    question_.clear();
    design_->Text1->setEnabled(false);
}

} // namespace zelqorin::bench

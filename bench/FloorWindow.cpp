// The floor's window: building the controls as the game's window does, counting down, comparing an answer.
#include "bench/FloorWindow.h"

#include <QMenuBar>

#include <cmath>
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

QFont face(const QString& family, int pointSize, bool boldItalic)
{
    QFont font(family, pointSize);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

QLabel* label(QWidget* form, QRect geometry, Qt::Alignment alignment, bool bordered)
{
    // The form is the parent and deletes the label with itself, so callers keep plain pointers.
    auto* label = new QLabel(form);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (bordered) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return label;
}

} // namespace

// Timer1 is both a member and a child of the window. As a member it is destroyed first and leaves
// the parent's list of children, so it isn't deleted twice.
FloorWindow::FloorWindow() : Timer1(this)
{
    setWindowTitle(QStringLiteral("Form1"));
    // The bar must stay inside the window, because its height goes into the window's geometry
    // below.
    menuBar()->setNativeMenuBar(false);
    menuBar()->addAction(QStringLiteral("このソフトは"));
    connect(menuBar()->addAction(QStringLiteral("おしまい")), &QAction::triggered, this, &QWidget::close);

    auto* form = new QWidget(this);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    form->setPalette(palette);
    // A plain child widget doesn't paint its own background; without this the black set above
    // would not show.
    form->setAutoFillBackground(true);
    const QString gothic = QStringLiteral("IPAPGothic");
    const QString mincho = QStringLiteral("IPAPMincho");
    form->setFont(face(gothic, 9, false));
    setCentralWidget(form);

    Label2 = label(form, {112, 40, 217, 17}, Qt::AlignHCenter, false);
    Label2->setText(QStringLiteral("スタートを押せば始まるよ～"));
    Label1 = label(form, {32, 80, 385, 33}, Qt::AlignHCenter, true);
    Label1->setFont(face(gothic, 24, true));
    const int optionLeft[]{32, 96, 160, 224, 280, 328, 376};
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        // Index 0 gives 21 digits, index 1 gives 18, and so on down to 3 at index 6.
        const int digits = 21 - 3 * static_cast<int>(i);
        Option1[i] = new QRadioButton(QString::number(digits), form);
        Option1[i]->setGeometry(optionLeft[i], 120, i < 3 ? 41 : 33, 12);
        connect(Option1[i], &QRadioButton::clicked, this, [this, digits] {
            // A choice made during a countdown leaves the digits and the limit of the running
            // round alone.
            if (!Timer1.isActive()) {
                digits_ = digits;
                // The digit count is a multiple of 3, so the division is exact: 21 digits at
                // multiplier 2 give 7 * 100 * 2 = 1400, shown as 14.00.
                limitHundredths_ = digits / 3 * 100 * multiplier_;
                Label3->setText(QStringLiteral("%1.00").arg(limitHundredths_ / 100));
            }
        });
    }
    Label3 = label(form, {32, 136, 89, 33}, Qt::AlignLeft, true);
    Label3->setIndent(3);
    Label3->setFont(face(gothic, 24, true));
    Label3->setText(QStringLiteral("TIME"));
    Command1 = new QPushButton(QStringLiteral("START/RESTART　"), form);
    Command1->setGeometry(128, 136, 177, 33);
    Command2 = new QPushButton(QStringLiteral("答え合わせ"), form);
    Command2->setGeometry(312, 136, 105, 33);
    for (QPushButton* button : {Command1, Command2}) {
        button->setFont(face(mincho, 12, true));
        button->setAutoDefault(false);
    }
    const QStringList difficulties{QStringLiteral("やさしい"), QStringLiteral("普通"), QStringLiteral("難しい")};
    const int difficultyLeft[]{320, 200, 64};
    for (std::size_t i = 0; i < Option2.size(); ++i) {
        Option2[i] = new QRadioButton(difficulties[static_cast<int>(i)], form);
        Option2[i]->setGeometry(difficultyLeft[i], 176, 89, 17);
        // The multiplier runs 3, 2, 1 by index and enters the limit only when a digit count is
        // next clicked.
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { multiplier_ = 3 - static_cast<int>(i); });
    }
    // setChecked() doesn't emit clicked, so the multiplier keeps its initial 2, which is what
    // index 1 would set.
    Option2[1]->setChecked(true);
    Text1 = new QLineEdit(form);
    Text1->setGeometry(32, 200, 385, 42);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(face(gothic, 24, true));
    Text1->setEnabled(false);

    const int menuHeight = menuBar()->sizeHint().height();
    // Only the top edge moves up, by the height of the menu bar, so the form below keeps its 452
    // by 274 pixels.
    setGeometry(QRect(76, 121, 452, 274).adjusted(0, -menuHeight, 0, 0));
    Command1->setFocus();

    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &FloorWindow::tick);
    connect(Command1, &QPushButton::clicked, this, &FloorWindow::start);
    connect(Command2, &QPushButton::clicked, this, &FloorWindow::check);
}

void FloorWindow::start()
{
    // The limit is 0 until a digit count has been clicked, and a running round can't be restarted.
    if (limitHundredths_ == 0 || Timer1.isActive()) {
        return;
    }
    Text1->clear();
    Text1->setEnabled(false);
    question_.clear();
    for (int i = 0; i < digits_; ++i) {
        // The remainder gives digits 0 to 8, the same range that the game draws.
        question_ += QChar(u'0' + (std::rand() % 9));
    }
    Label1->setText(question_);
    Label2->setText(QStringLiteral("数字を覚えて！！"));
    start_ = runningSeconds();
    Timer1.start();
}

void FloorWindow::tick()
{
    // The time left comes from the clock, not from counting ticks, so late ticks don't stretch the
    // round. With a limit of 1400 and 0.437 s gone, 1356.3 is cut to 1356 and gives 13.56.
    const double left = std::trunc(limitHundredths_ - (runningSeconds() - start_) * 100) / 100;
    const QString shown = QString::number(left, 'g', 7);
    // Ticks come about every millisecond but the text changes every hundredth of a second, so most
    // ticks leave the label alone.
    if (Label3->text() != shown) {
        Label3->setText(shown);
    }
    // A late tick can make the value negative; the fixed 0.00 below replaces that text within the
    // same call. The question is kept for check().
    if (left <= 0) {
        Timer1.stop();
        Label1->clear();
        Text1->setEnabled(true);
        Label3->setText(QStringLiteral("0.00"));
        Label2->setText(QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
    }
}

void FloorWindow::check()
{
    // Empty means no round has started yet or the last question has already been checked.
    if (question_.isEmpty()) {
        return;
    }
    // The comparison is of text, not of numbers: 012 and 12 differ.
    Label2->setText(Text1->text() == question_ ? QStringLiteral("正解！！") : QStringLiteral("間違え"));
    Label1->setText(question_);
    question_.clear();
    Text1->setEnabled(false);
}

} // namespace zelqorin::bench

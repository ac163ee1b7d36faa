// Two hundred rounds through the real window on the real clock, as fast as a player could go: memory stays flat, the ticks keep coming, every verdict is right.
#include "platform/SystemDayClock.h"
#include "game/tests/FakeRandom.h"
#include "window/AppSetup.h"
#include "window/Form1.h"
#include "window/TimerTicker.h"
#include "window/tests/FakeSound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace zelqorin;

namespace {

constexpr int kRounds = 200;
constexpr int kSettleRounds = 20;

// The most memory the process has held so far, in kB.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

// How long, in ms, this thread has stood ready to run while every processor was busy with other
// work: the kernel's second figure in schedstat. 0 where the kernel does not keep it.
qint64 waitedForAProcessor()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = schedstat.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() / 1000000 : 0;
}

// Runs the event loop itself, as the program does, until the answer box opens: QTRY's waits
// sleep between their looks, which would show up as gaps between ticks.
bool runUntilEnabled(QWidget* widget, int milliseconds)
{
    struct Watch : QObject {
        QEventLoop loop;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) {
                loop.quit();
            }
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QTimer::singleShot(milliseconds, &watch.loop, &QEventLoop::quit);
    if (!widget->isEnabled()) {
        watch.loop.exec();
    }
    widget->removeEventFilter(&watch);
    return widget->isEnabled();
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void twoHundredHardRoundsOfThreeDigits();
};

void SoakTest::twoHundredHardRoundsOfThreeDigits()
{
    AppSetup::apply(*qApp);
    SystemDayClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window(clock, random, sound);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* label2 = window.findChild<QLabel*>(QStringLiteral("Label2"));
    auto* start = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* check = window.findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* ticker = window.findChild<TimerTicker*>(QStringLiteral("Timer1"));
    QVERIFY(text1 && label2 && start && check && ticker);

    // The longest wait between two ticks while a countdown runs that is the game's own: the time
    // its thread stood ready while the machine's other work had every processor is left out (on
    // a loaded machine that alone has come to 55 ms), the time it ran or slept is not.
    QElapsedTimer sinceTick;
    qint64 waitedAtTick = 0;
    qint64 longestGap = 0;
    connect(ticker, &TimerTicker::ticked, this, [&] {
        const qint64 waited = waitedForAProcessor();
        if (sinceTick.isValid()) {
            longestGap = std::max(longestGap, sinceTick.elapsed() - (waited - waitedAtTick));
        }
        sinceTick.start();
        waitedAtTick = waited;
    });

    click(window.findChild<QRadioButton*>(QStringLiteral("Option2(2)"))); // 難しい
    click(window.findChild<QRadioButton*>(QStringLiteral("Option1(6)"))); // 3 digits: one second
    long settled = 0;
    for (int round = 1; round <= kRounds; ++round) {
        const QString digits = QStringLiteral("%1%2%3").arg(round % 9).arg((round / 9) % 9).arg(1 + round % 8);
        for (const QChar digit : digits) {
            random.queued.push_back((digit.digitValue() + 0.5) / 9.0);
        }
        sinceTick.invalidate();
        click(start);
        QVERIFY(runUntilEnabled(text1, 3000));
        sinceTick.invalidate();

        const bool right = round % 3 != 0;
        click(text1);
        QTest::keyClicks(text1, right ? digits : digits.left(2));
        click(check);
        QCOMPARE(label2->text(), right ? QStringLiteral("正解！！") : QStringLiteral("間違え"));

        if (round % 10 == 5) {
            window.findChild<QAction*>(QStringLiteral("SOFT(0)"))->trigger();
            QMessageBox* box = nullptr;
            QTRY_VERIFY((box = window.findChild<QMessageBox*>()) != nullptr && box->isVisible());
            QTest::keyClick(box, Qt::Key_Escape);
            QTRY_VERIFY(window.findChild<QMessageBox*>() == nullptr);
        }
        if (round == kSettleRounds) {
            settled = peakKilobytes();
        }
    }
    const long peak = peakKilobytes();
    qInfo("peak memory %ld kB after %d rounds, %ld kB after %d; longest tick gap %lld ms", settled, kSettleRounds, peak,
          kRounds, longestGap);
    QVERIFY2(peak - settled < 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(peak - settled)));
    // Three frames of a 60 Hz screen: a longer wait, and the player sees the count stand still.
    QVERIFY2(longestGap <= 50, qPrintable(QStringLiteral("a tick came %1 ms after the last").arg(longestGap)));
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"

// Two hundred rounds through the real window on the real clock, as fast as a player could go: memory stays flat, the ticks keep coming, every verdict is right.
#include "platform/SystemDayClock.h"
#include "game/tests/FakeRandom.h"
#include "window/AppSetup.h"
#include "window/Form1.h"
#include "window/TimerTicker.h"
#include "window/tests/FakeSound.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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

// How long, in ns, the calling thread has stood ready to run while every processor was busy with
// other work: the kernel's second figure in schedstat. 0 where the kernel does not keep it.
qint64 waitedForAProcessor()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = schedstat.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// Holds the calling thread to one processor.
bool pinTo(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A thread beside the window's, on the same processor, that only sleeps a millisecond at a time.
// When it wakes late and the kernel did not keep it waiting for the processor, the processor
// itself stood still: on a virtual machine the host had taken it, and the guest counts next to
// none of that as steal. It runs before every ordinary thread where it may (as root): a watch
// left waiting its turn behind a compiler does not see the processor stand still meanwhile,
// which it did not on the loaded machine. The game's own stalls do not show here: a tick that
// sleeps leaves the processor free, one that spins gives way to the watch or keeps it waiting,
// and waiting is left out.
class StandstillWatch {
public:
    explicit StandstillWatch(int processor) : thread_([this, processor] { watch(processor); })
    {
        std::unique_lock lock(mutex_);
        started_.wait(lock, [this] { return ahead_.has_value(); });
    }
    StandstillWatch(const StandstillWatch&) = delete;
    StandstillWatch& operator=(const StandstillWatch&) = delete;
    ~StandstillWatch()
    {
        stop_ = true;
        thread_.join();
    }

    // Whether the watch runs ahead of ordinary threads.
    bool ahead() const { return *ahead_; }

    // How much of the time from..to (steady clock, ns) the processor stood still; what lies
    // before from is forgotten.
    qint64 stoodStill(qint64 from, qint64 to)
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(stills_, [from](const std::pair<qint64, qint64>& still) { return still.second <= from; });
        qint64 total = 0;
        for (const auto& [start, end] : stills_) {
            total += std::max<qint64>(0, std::min(end, to) - std::max(start, from));
        }
        return total;
    }

private:
    void watch(int processor)
    {
        pinTo(processor);
        sched_param lowestRealTime{};
        lowestRealTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
        {
            const std::lock_guard lock(mutex_);
            ahead_ = sched_setscheduler(0, SCHED_FIFO, &lowestRealTime) == 0;
        }
        started_.notify_one();
        constexpr qint64 kPeriod = 1000000;
        while (!stop_) {
            const qint64 due = monotonicNs() + kPeriod;
            const qint64 waitedBefore = waitedForAProcessor();
            const timespec until{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
            }
            const qint64 still = monotonicNs() - due - (waitedForAProcessor() - waitedBefore);
            // Under a millisecond is the timer's own slack and the wake-up's path.
            if (still > kPeriod) {
                const std::lock_guard lock(mutex_);
                stills_.emplace_back(due, due + still);
            }
        }
    }

    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::condition_variable started_;
    std::optional<bool> ahead_;
    std::vector<std::pair<qint64, qint64>> stills_;
    std::thread thread_;
};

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

    // The longest wait between two ticks while a countdown runs that is the game's own. Left out:
    // the time its thread stood ready while the machine's other work had every processor (on a
    // loaded machine that alone has come to 55 ms), and the time its processor stood still, which
    // a watch on the same processor sees (17 ms to 21 ms at once on three processors under a
    // build and a disk's writes). Either may be the other (a thread held ready while its
    // processor stands still waits all the same), so the longer of the two is left out, not the
    // sum. The time the thread ran or slept counts.
    const int processor = sched_getcpu();
    QVERIFY(pinTo(processor));
    StandstillWatch standstill(processor);
    qint64 lastTick = -1;
    qint64 waitedAtTick = 0;
    qint64 longestGap = 0;
    connect(ticker, &TimerTicker::ticked, this, [&] {
        const qint64 now = monotonicNs();
        const qint64 waited = waitedForAProcessor();
        if (lastTick >= 0) {
            const qint64 notTheGames = std::max(waited - waitedAtTick, standstill.stoodStill(lastTick, now));
            longestGap = std::max(longestGap, (now - lastTick - notTheGames) / 1000000);
        }
        lastTick = now;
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
        lastTick = -1;
        click(start);
        QVERIFY(runUntilEnabled(text1, 3000));
        lastTick = -1;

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
    qInfo("peak memory %ld kB after %d rounds, %ld kB after %d; longest tick gap %lld ms (the watch %s)", settled,
          kSettleRounds, peak, kRounds, longestGap, standstill.ahead() ? "ahead of ordinary threads" : "an ordinary thread");
    QVERIFY2(peak - settled < 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(peak - settled)));
    // Three frames of a 60 Hz screen: a longer wait, and the player sees the count stand still.
    QVERIFY2(longestGap <= 50, qPrintable(QStringLiteral("a tick came %1 ms after the last").arg(longestGap)));
}

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"

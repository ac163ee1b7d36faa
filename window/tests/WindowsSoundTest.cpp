// The Windows beep's timing: the ticks of a mark merged into one beep, a stuck call never holding up a tick, and no beep sounded late.
#include "window/WindowsSound.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace zelqorin;
using namespace std::chrono_literals;

namespace {

using Clock = WindowsSound::Clock;

// Stands in for the system's beep: notes when each beep was asked for and when it sounded, and
// can be held, as a call stuck in the audio service would be, until let go. What it notes is
// shared with the worker, which may still be in a call when the test ends.
class Speaker {
public:
    struct Played {
        Clock::time_point requestedAt;
        Clock::time_point soundedAt;
    };

    WindowsSound::Player player()
    {
        return [state = state_](Clock::time_point requestedAt) {
            std::unique_lock lock(state->mutex);
            state->played.push_back({requestedAt, Clock::now()});
            state->released.wait(lock, [&state] { return !state->held; });
        };
    }

    void hold()
    {
        const std::lock_guard lock(state_->mutex);
        state_->held = true;
    }
    void release()
    {
        {
            const std::lock_guard lock(state_->mutex);
            state_->held = false;
        }
        state_->released.notify_all();
    }
    std::vector<Played> played()
    {
        const std::lock_guard lock(state_->mutex);
        return state_->played;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool held = false;
        std::vector<Played> played;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Whether every beep sounded within the deadline of its request.
bool allInTime(const std::vector<Speaker::Played>& played)
{
    for (const auto& beep : played) {
        if (beep.soundedAt - beep.requestedAt > std::chrono::milliseconds(WindowsSound::kDeadlineMilliseconds)) {
            return false;
        }
    }
    return true;
}

} // namespace

class WindowsSoundTest : public QObject {
    Q_OBJECT

private slots:
    // The countdown's ticks come every millisecond: 600 ms of them sound as beeps at least
    // 250 ms apart, the first at once.
    void mergesTheTicksOfAMarkIntoOneBeep()
    {
        Speaker speaker;
        WindowsSound sound(nullptr, speaker.player());
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        connect(&ticks, &QTimer::timeout, &sound, [&sound] { sound.playSound(Sound::Beep); });
        QElapsedTimer since;
        since.start();
        ticks.start();
        QTRY_VERIFY_WITH_TIMEOUT(since.elapsed() >= 600, 5000);
        ticks.stop();
        QTRY_VERIFY(speaker.played().size() >= 2);
        const auto played = speaker.played();
        QVERIFY2(played.size() <= 3, qPrintable(QString::number(played.size())));
        for (std::size_t i = 1; i < played.size(); ++i) {
            QVERIFY(played[i].requestedAt - played[i - 1].requestedAt >= 250ms);
        }
        QVERIFY(allInTime(played));
    }

    // A call that does not come back holds up neither the tick that asked nor the next one.
    void neverHoldsUpATick()
    {
        Speaker speaker;
        speaker.hold();
        {
            WindowsSound sound(nullptr, speaker.player());
            QElapsedTimer call;
            call.start();
            sound.playSound(Sound::Beep);
            QTRY_COMPARE(speaker.played().size(), std::size_t{1});
            QElapsedTimer since;
            since.start();
            QTRY_VERIFY(since.elapsed() >= WindowsSound::kBeepMilliseconds);
            call.restart();
            sound.playSound(Sound::Beep);
            QVERIFY2(call.elapsed() < 20, qPrintable(QString::number(call.elapsed())));
        }
        // Nor does the end of the program wait for it longer than its 100 ms.
        speaker.release();
    }

    // A beep the stuck call kept back past its deadline is dropped; the next one sounds.
    void dropsABeepItCouldNotSoundInTime()
    {
        Speaker speaker;
        WindowsSound sound(nullptr, speaker.player());
        speaker.hold();
        QElapsedTimer since;
        since.start();
        sound.playSound(Sound::Beep);
        QTRY_VERIFY(since.elapsed() >= WindowsSound::kBeepMilliseconds + 10);
        sound.playSound(Sound::Beep); // kept back
        QTRY_VERIFY(since.elapsed() >= 2 * WindowsSound::kBeepMilliseconds + 250);
        speaker.release();
        QTRY_VERIFY(since.elapsed() >= 3 * WindowsSound::kBeepMilliseconds + 260);
        sound.playSound(Sound::Beep);
        QTRY_COMPARE(speaker.played().size(), std::size_t{2});
        QVERIFY(allInTime(speaker.played()));
    }
};

QTEST_MAIN(WindowsSoundTest)
#include "WindowsSoundTest.moc"

// The sound worker's timing: a stuck call never holding up a request, no beep sounded late, and what the system took.
#include "game/MergingSound.h"
#include "window/SoundWorker.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace zelqorin;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Stands in for the system's beep: notes when each beep sounded, answers as the test says, and
// can be held, as a call stuck in the audio service would be, until let go. What it notes is
// shared with the worker, which may still be in a call when the test ends.
class Speaker {
public:
    std::unique_ptr<SoundWorker::Speaker> speaker() { return std::make_unique<Calls>(state_); }

    void hold() { set([](State& state) { state.held = true; }); }
    void release() { set([](State& state) { state.held = false; }); }
    void refuse() { set([](State& state) { state.takes = false; }); }
    void take() { set([](State& state) { state.takes = true; }); }

    std::vector<SteadyClock::time_point> sounded() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->sounded;
    }
    int prepared() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->prepared;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable released;
        bool held = false;
        bool takes = true;
        int prepared = 0;
        std::vector<SteadyClock::time_point> sounded;
    };

    class Calls final : public SoundWorker::Speaker {
    public:
        explicit Calls(std::shared_ptr<State> state) : state_(std::move(state)) {}

        void prepare() override
        {
            const std::lock_guard lock(state_->mutex);
            ++state_->prepared;
        }
        bool play() override
        {
            std::unique_lock lock(state_->mutex);
            state_->sounded.push_back(SteadyClock::now());
            state_->released.wait(lock, [this] { return !state_->held; });
            return state_->takes;
        }

    private:
        std::shared_ptr<State> state_;
    };

    template <typename Change>
    void set(Change change)
    {
        {
            const std::lock_guard lock(state_->mutex);
            change(*state_);
        }
        state_->released.notify_all();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace

class SoundWorkerTest : public QObject {
    Q_OBJECT

private slots:
    // A call that does not come back holds up neither the request that started it nor the next
    // one, nor the end of the program longer than the worker's 100 ms.
    void neverHoldsUpARequest()
    {
        Speaker speaker;
        speaker.hold();
        QElapsedTimer gone;
        {
            SoundWorker worker(speaker.speaker());
            worker.request();
            QTRY_COMPARE(speaker.sounded().size(), std::size_t{1});
            QElapsedTimer call;
            call.start();
            worker.request();
            QVERIFY2(call.elapsed() < 20, qPrintable(QString::number(call.elapsed())));
            gone.start();
        }
        const qint64 took = gone.elapsed();
        speaker.release();
        QVERIFY2(took < 150, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    }

    // A beep the stuck call kept back past the span is dropped; the next one sounds at once.
    void dropsABeepItCouldNotSoundInTime()
    {
        Speaker speaker;
        SoundWorker worker(speaker.speaker());
        speaker.hold();
        worker.request();
        QTRY_COMPARE(speaker.sounded().size(), std::size_t{1});
        const std::uint64_t keptBack = worker.request();
        QElapsedTimer since;
        since.start();
        QTRY_VERIFY(since.elapsed() > MergingSound::kBeepMilliseconds + 50);
        speaker.release();
        QTRY_VERIFY(since.elapsed() > MergingSound::kBeepMilliseconds + 100);
        QCOMPARE(speaker.sounded().size(), std::size_t{1});
        QVERIFY(worker.taken(keptBack) == false);

        const auto asked = SteadyClock::now();
        const std::uint64_t next = worker.request();
        QTRY_COMPARE(speaker.sounded().size(), std::size_t{2});
        QVERIFY(speaker.sounded().back() - asked < std::chrono::milliseconds(MergingSound::kBeepMilliseconds));
        QTRY_VERIFY(worker.taken(next));
    }

    // Whether a beep was taken is the system's answer to it, and a later beep taken counts for
    // the earlier ones it replaced. The worker notes an answer before it makes the next call.
    void tellsWhichBeepsTheSystemTook()
    {
        Speaker speaker;
        SoundWorker worker(speaker.speaker());
        speaker.refuse();
        const std::uint64_t refused = worker.request();
        QTRY_COMPARE(speaker.sounded().size(), std::size_t{1});
        speaker.hold();
        speaker.take();
        const std::uint64_t taken = worker.request();
        QTRY_COMPARE(speaker.sounded().size(), std::size_t{2});
        QVERIFY(!worker.taken(refused));
        QVERIFY(!worker.taken(taken));
        speaker.release();
        QTRY_VERIFY(worker.taken(taken));
        QVERIFY(worker.taken(refused));
    }

    // Readying comes on the worker's own time, and is no beep.
    void readiesWithoutABeep()
    {
        Speaker speaker;
        SoundWorker worker(speaker.speaker());
        worker.prepare();
        QTRY_COMPARE(speaker.prepared(), 1);
        QVERIFY(speaker.sounded().empty());
    }
};

QTEST_GUILESS_MAIN(SoundWorkerTest)
#include "SoundWorkerTest.moc"

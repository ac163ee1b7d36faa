// The Linux desktop's beep as heard through a real sound server: a round played on the real clock, recorded from a null sink's monitor.
#include "game/MergingSound.h"
#include "game/tests/FakeRandom.h"
#include "platform/SystemDayClock.h"
#include "window/Form1.h"
#include "window/Version.h"
#include "window/linux/SystemSound.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace zelqorin;

namespace {

constexpr int kRate = 8000;
constexpr int kFrame = kRate / 100; // 10 ms

struct Burst {
    double start; // seconds into the recording
    double length;
};

// Runs of loud 10 ms frames; a quiet gap shorter than 150 ms does not end a run.
std::vector<Burst> bursts(const QByteArray& pcm)
{
    std::vector<Burst> found;
    const auto count = static_cast<std::size_t>(pcm.size()) / sizeof(qint16);
    std::vector<qint16> samples(count);
    std::memcpy(samples.data(), pcm.constData(), count * sizeof(qint16));
    int quietFrames = 1000;
    for (std::size_t frame = 0; frame * kFrame < count; ++frame) {
        int peak = 0;
        for (std::size_t i = frame * kFrame; i < std::min(count, (frame + 1) * kFrame); ++i) {
            peak = std::max(peak, std::abs(int{samples[i]}));
        }
        const double at = static_cast<double>(frame) / 100.0;
        if (peak > 500) {
            if (quietFrames >= 15) {
                found.push_back({at, 0.0});
            }
            found.back().length = at + 0.01 - found.back().start;
            quietFrames = 0;
        } else {
            ++quietFrames;
        }
    }
    return found;
}

// Points PULSE_SERVER at a socket of the test's own while it lives.
class SoundServerAddress {
public:
    explicit SoundServerAddress(const QString& socket) : shared_(qgetenv("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", "unix:" + socket.toLocal8Bit());
    }
    ~SoundServerAddress() { qputenv("PULSE_SERVER", shared_); }

private:
    QByteArray shared_;
};

// A PulseAudio server of the test's own, on the socket given, which the test may stop, kill and
// replace.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const QString& socket) : socket_(socket)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir_.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        server_.setProcessEnvironment(environment);
        QFile::remove(socket_);
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--load=module-null-sink"),
                       QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_)});
        server_.waitForStarted();
        for (int i = 0; i < 100 && !QFile::exists(socket_); ++i) {
            QTest::qWait(50);
        }
    }
    ~PrivateSoundServer()
    {
        signal(SIGCONT);
        server_.kill();
        server_.waitForFinished();
    }

    void signal(int number) { ::kill(static_cast<pid_t>(server_.processId()), number); }

    // libcanberra keeps the bell in the sample cache of the server that played it.
    bool hasPlayedTheBell() const
    {
        QProcess samples;
        samples.start(QStringLiteral("pactl"), {QStringLiteral("--server=unix:") + socket_, QStringLiteral("list"),
                                                QStringLiteral("samples"), QStringLiteral("short")});
        return samples.waitForFinished(3000) && samples.readAllStandardOutput().contains("bell");
    }

    // Whether a client of that application name is connected.
    bool hasClient(const QByteArray& name) const
    {
        QProcess clients;
        clients.start(QStringLiteral("pactl"), {QStringLiteral("--server=unix:") + socket_, QStringLiteral("list"),
                                                QStringLiteral("clients")});
        return clients.waitForFinished(3000)
            && clients.readAllStandardOutput().contains("application.name = \"" + name + "\"");
    }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
};

} // namespace

class SystemSoundTest : public QObject {
    Q_OBJECT

private slots:
    void oneBeepNearEachMarkAndOneForARightAnswer();
    void goingAwayNeverWaitsOnAHungSoundServer();
    void aBeepTheServerDoesNotTakeFallsBackAndTheNextServerIsUsed();
};

void SystemSoundTest::oneBeepNearEachMarkAndOneForARightAnswer()
{
    QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"), "needs a sound server with a null sink: run script/test");

    // A null sink's monitor only delivers while something plays: keep silence playing, so the
    // recording runs on without gaps and its times are real times.
    QProcess silence;
    silence.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--device=zelqorin"),
                                            QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                                            QStringLiteral("--channels=1"), QStringLiteral("/dev/zero")});
    QVERIFY(silence.waitForStarted());
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=zelqorin.monitor"), QStringLiteral("--format=s16le"),
                                             QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                                             QStringLiteral("--latency-msec=20")});
    QVERIFY(recorder.waitForStarted());
    // The round starts only once the recording really runs: a quarter second of it has come.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.bytesAvailable() >= kRate / 2, 5000);
    recorder.readAllStandardOutput();

    SystemDayClock clock;
    FakeRandom random;
    SystemSound beep;
    MergingSound sound(clock, beep);
    Form1 window(clock, random, sound);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto click = [](QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); };

    // Three digits, easy: three seconds, so the countdown passes the 3, 2 and 1 second marks.
    click(window.findChild<QRadioButton*>(QStringLiteral("Option2(0)")));
    click(window.findChild<QRadioButton*>(QStringLiteral("Option1(6)")));
    random.queued = {0.15, 0.25, 0.35}; // 1, 2, 3
    click(window.findChild<QPushButton*>(QStringLiteral("Command1")));
    auto* answer = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    QTRY_VERIFY_WITH_TIMEOUT(answer->isEnabled(), 5000);
    QTest::qWait(400);
    click(answer);
    QTest::keyClicks(answer, QStringLiteral("123"));
    click(window.findChild<QPushButton*>(QStringLiteral("Command2")));
    QTest::qWait(800);

    recorder.terminate();
    QVERIFY(recorder.waitForFinished());
    silence.terminate();
    QVERIFY(silence.waitForFinished());
    const std::vector<Burst> heard = bursts(recorder.readAllStandardOutput());
    QString report;
    for (const Burst& burst : heard) {
        report += QStringLiteral(" %1 s for %2 s;").arg(burst.start, 0, 'f', 2).arg(burst.length, 0, 'f', 2);
    }
    qInfo("heard%s", qPrintable(report));
    QVERIFY2(heard.size() == 4, qPrintable(QStringLiteral("heard") + report));
    QVERIFY2(std::abs(heard[1].start - heard[0].start - 1.0) < 0.15, qPrintable(report));
    QVERIFY2(std::abs(heard[2].start - heard[1].start - 1.0) < 0.15, qPrintable(report));
    QVERIFY2(heard[3].start - heard[2].start > 1.2, qPrintable(report));
    for (const Burst& burst : heard) {
        QVERIFY2(burst.length < 0.4, qPrintable(report));
    }
}

void SystemSoundTest::goingAwayNeverWaitsOnAHungSoundServer()
{
    const QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("pulse.sock"));
    const SoundServerAddress address(socket);
    PrivateSoundServer server(socket);
    QElapsedTimer gone;
    {
        int fallbacks = 0;
        SystemSound sound(nullptr, [&] { ++fallbacks; });
        sound.prepareSound();
        QTRY_VERIFY(server.hasClient(version::kInternalName));
        server.signal(SIGSTOP);
        sound.playSound(Sound::Beep);
        // The beep fell back: the worker is in a call the stopped server does not answer.
        QTRY_COMPARE_WITH_TIMEOUT(fallbacks, 1, 2000);
        gone.start();
    }
    const qint64 took = gone.elapsed();
    QVERIFY2(took < 150, qPrintable(QStringLiteral("took %1 ms").arg(took)));
}

// The server freezes: the beep falls back in time, and is not played late. The server is then
// killed and a new one started in its place: the next beep is the new server's.
void SystemSoundTest::aBeepTheServerDoesNotTakeFallsBackAndTheNextServerIsUsed()
{
    const QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("pulse.sock"));
    const SoundServerAddress address(socket);
    auto server = std::make_unique<PrivateSoundServer>(socket);
    int fallbacks = 0;
    QElapsedTimer sinceRequest;
    qint64 fellBackAfter = -1;
    SystemSound sound(nullptr, [&] {
        ++fallbacks;
        fellBackAfter = sinceRequest.elapsed();
    });
    sound.prepareSound();
    QTRY_VERIFY(server->hasClient(version::kInternalName));

    sound.playSound(Sound::Beep);
    QTRY_VERIFY(server->hasPlayedTheBell());
    QTest::qWait(MergingSound::kBeepMilliseconds + 100);
    QCOMPARE(fallbacks, 0);

    server->signal(SIGSTOP);
    sinceRequest.start();
    sound.playSound(Sound::Beep);
    QTRY_COMPARE_WITH_TIMEOUT(fallbacks, 1, 1000);
    QVERIFY2(fellBackAfter < MergingSound::kBeepMilliseconds + 60, qPrintable(QString::number(fellBackAfter)));

    server->signal(SIGKILL);
    server.reset();
    auto next = std::make_unique<PrivateSoundServer>(socket);
    QVERIFY(!next->hasPlayedTheBell());
    sound.playSound(Sound::Beep);
    QTRY_VERIFY_WITH_TIMEOUT(next->hasPlayedTheBell(), 2000);
    QTest::qWait(MergingSound::kBeepMilliseconds + 100);
    QCOMPARE(fallbacks, 1);
}

QTEST_MAIN(SystemSoundTest)
#include "SystemSoundTest.moc"

// The answer box under a real IBus daemon and Japanese engine, typed into with real key presses on the X server, as a Japanese player types.
#include "window/AppSetup.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/tests/FakeSound.h"
#include "window/Form1.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zelqorin;

namespace {

// Keeps the last preedit text the input method showed in a widget: what is underlined there now.
struct PreeditWatch : QObject {
    QString preedit;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod) {
            preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
        }
        return false;
    }
};

void run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(10000) && process.exitCode() == 0,
             qPrintable(program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError())));
}

// Real key presses, sent to the X server: they reach the game through the input method.
void type(const QString& keys)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}
void press(const QString& key)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// The ibus tool reports failure when it cannot also set the engine's keyboard layout, which an X
// server of its own lacks; what counts is the engine the daemon then reports.
void useEngine(const QString& engine)
{
    QProcess::execute(QStringLiteral("ibus"), {QStringLiteral("engine"), engine});
    QProcess query;
    query.start(QStringLiteral("ibus"), {QStringLiteral("engine")});
    QVERIFY(query.waitForFinished(10000));
    QCOMPARE(QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed(), engine);
}

// A window on fakes in its answering phase, for the digits "123", with the keyboard in the answer box.
struct AnsweringWindow {
    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window{clock, random, sound};
    PreeditWatch watch;

    AnsweringWindow()
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        click(window.findChild<QRadioButton*>(QStringLiteral("Option1(6)")));
        for (const double digit : {1.5, 2.5, 3.5}) {
            random.queued.push_back(digit / 9.0);
        }
        click(button("Command1"));
        clock.now += 5.0;
        QTRY_VERIFY(text1()->isEnabled());
        text1()->installEventFilter(&watch);
        click(text1());
        QTRY_COMPARE(QApplication::focusWidget(), text1());
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    QLineEdit* text1() { return window.findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QString label(const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }
};

} // namespace

class InputMethodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void digitsTypedInDirectInputAreJudgedRight();
    void fullWidthDigitsFromTheEngineAreJudgedWrong();
    void aPendingPreeditIsNotLeftInTheBoxByTheCheck();
};

void InputMethodTest::initTestCase()
{
    QVERIFY2(qgetenv("QT_IM_MODULE") == "ibus", "needs an IBus daemon: run under script/session --ibus");
    AppSetup::apply(*qApp);
}

void InputMethodTest::digitsTypedInDirectInputAreJudgedRight()
{
    useEngine(QStringLiteral("xkb:us::eng"));
    AnsweringWindow w;
    // What the box asks of on-screen keyboards and input methods.
    const auto hints = Qt::InputMethodHints(w.text1()->inputMethodQuery(Qt::ImHints).toInt());
    QVERIFY(hints.testFlag(Qt::ImhDigitsOnly) && hints.testFlag(Qt::ImhNoPredictiveText));

    const QString prompt = w.label("Label2");
    type(QStringLiteral("123"));
    QTRY_COMPARE(w.text1()->text(), QStringLiteral("123"));
    // Typing runs no game code: nothing else on screen changed, nothing sounded.
    QCOMPARE(w.label("Label2"), prompt);
    QCOMPARE(w.label("Label3"), QStringLiteral("0.00"));
    QCOMPARE(w.sound.beeps, 0);

    AnsweringWindow::click(w.button("Command2"));
    QCOMPARE(w.label("Label2"), QStringLiteral("正解！！"));
    QCOMPARE(w.sound.beeps, 1);
}

void InputMethodTest::fullWidthDigitsFromTheEngineAreJudgedWrong()
{
    useEngine(QStringLiteral("anthy"));
    AnsweringWindow w;
    type(QStringLiteral("123"));
    QTRY_VERIFY(!w.watch.preedit.isEmpty());
    press(QStringLiteral("Return")); // the engine commits what it shows
    QTRY_COMPARE(w.text1()->text(), QStringLiteral("１２３"));
    QCOMPARE(w.watch.preedit, QString());
    QCOMPARE(w.label("Label2"), QStringLiteral("下の枠に数字を入れたら「答え合わせ」")); // Return judges nothing

    AnsweringWindow::click(w.button("Command2"));
    QCOMPARE(w.label("Label2"), QStringLiteral("間違え"));
    QCOMPARE(w.sound.beeps, 0);
}

void InputMethodTest::aPendingPreeditIsNotLeftInTheBoxByTheCheck()
{
    useEngine(QStringLiteral("anthy"));
    AnsweringWindow w;
    type(QStringLiteral("123"));
    QTRY_VERIFY(!w.watch.preedit.isEmpty());

    AnsweringWindow::click(w.button("Command2"));
    QCOMPARE(w.label("Label2"), QStringLiteral("間違え"));
    QVERIFY(!w.text1()->isEnabled());
    QTRY_COMPARE(w.watch.preedit, QString());
    QTest::qWait(200); // nor does the engine bring it back
    QCOMPARE(w.watch.preedit, QString());
}

QTEST_MAIN(InputMethodTest)
#include "InputMethodTest.moc"

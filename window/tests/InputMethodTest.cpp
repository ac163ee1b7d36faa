// The answer box under a real Japanese input method (IBus or fcitx5, Anthy or Mozc) in hiragana mode, typed into with real key presses on the X server, as a Japanese player types.
#include "window/AppSetup.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/tests/FakeSound.h"
#include "window/Form1.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zelqorin;

namespace {

// Keeps the last preedit text the input method showed in a widget (what is underlined there
// now), and whether it ever composed anything there.
struct PreeditWatch : QObject {
    QString preedit;
    bool composed = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            preedit = input->preeditString();
            composed = composed || !input->preeditString().isEmpty() || !input->commitString().isEmpty();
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

// Waits until the input method has the keyboard of a text field, with its engine on.
bool inputMethodReady()
{
    return QProcess::execute(QString::fromLocal8Bit(qgetenv("SESSION_IM_READY")), {}) == 0;
}

// A text field of the usual kind, put for a moment in the game's window: it takes what the input
// method composes. Typing into it shows that the engine is on, in hiragana, and has the window's
// keyboard (an input method's client readies each window in its own time, and keys typed before
// then pass as they are) before the answer box is tried. Escape then drops the composition.
void proveTheEngineComposesIn(QWidget* window)
{
    QLineEdit field(window->findChild<QWidget*>(QStringLiteral("form")));
    PreeditWatch watch;
    field.installEventFilter(&watch);
    field.setGeometry(0, 250, 100, 20);
    field.show();
    field.setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), &field);
    QTRY_VERIFY_WITH_TIMEOUT(inputMethodReady(), 10000);
    type(QStringLiteral("1"));
    QTRY_COMPARE(watch.preedit, QStringLiteral("１"));
    press(QStringLiteral("Escape"));
    QTRY_COMPARE(watch.preedit, QString());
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
    void digitsTypedInHiraganaModeReachTheBoxAsTheyStand();
    void fullWidthDigitsPastedAreJudgedWrong();
};

void InputMethodTest::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("SESSION_IM_READY"),
             "needs a Japanese input method: run under script/session --im ibus-anthy|ibus-mozc|fcitx5-mozc");
    AppSetup::apply(*qApp);
}

// The engine composes full-width digits in any other field; in the answer box the same keys are
// the digits the question showed, with nothing underlined on the way, and the answer is right.
void InputMethodTest::digitsTypedInHiraganaModeReachTheBoxAsTheyStand()
{
    AnsweringWindow w;
    proveTheEngineComposesIn(&w.window);
    AnsweringWindow::click(w.text1());
    QTRY_COMPARE(QApplication::focusWidget(), w.text1());
    const QString prompt = w.label("Label2");
    type(QStringLiteral("123"));
    QTRY_COMPARE(w.text1()->text(), QStringLiteral("123"));
    QCOMPARE(w.watch.preedit, QString());
    QVERIFY(!w.watch.composed);
    // Typing runs no game code: nothing else on screen changed, nothing sounded.
    QCOMPARE(w.label("Label2"), prompt);
    QCOMPARE(w.label("Label3"), QStringLiteral("0.00"));
    QCOMPARE(w.sound.beeps, 0);

    AnsweringWindow::click(w.button("Command2"));
    QCOMPARE(w.label("Label2"), QStringLiteral("正解！！"));
    QCOMPARE(w.sound.beeps, 1);
}

// The comparison stays exact: full-width digits that come another way than typing are wrong.
void InputMethodTest::fullWidthDigitsPastedAreJudgedWrong()
{
    AnsweringWindow w;
    QApplication::clipboard()->setText(QStringLiteral("１２３"));
    press(QStringLiteral("ctrl+v"));
    QTRY_COMPARE(w.text1()->text(), QStringLiteral("１２３"));

    AnsweringWindow::click(w.button("Command2"));
    QCOMPARE(w.label("Label2"), QStringLiteral("間違え"));
    QCOMPARE(w.sound.beeps, 0);
}

QTEST_MAIN(InputMethodTest)
#include "InputMethodTest.moc"

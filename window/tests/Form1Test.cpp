// The window as a player meets it: controls, focus, option groups, whole rounds by mouse and keyboard, menus, fit of every caption.
#include "window/AboutBox.h"
#include "window/AppSetup.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/tests/FakeSound.h"
#include "window/Form1.h"
#include "window/tests/TaskBar.h"
#include "window/TimerTicker.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cstdlib>
#include <optional>

using namespace zelqorin;

namespace {

// A fresh window on fakes, for one test function.
struct Harness {
    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window{clock, random, sound};

    Harness()
    {
        window.show();
        // A Wayland compositor, not the program, decides which window is active.
        if (QGuiApplication::platformName() == u"wayland") {
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        } else {
            // The first window of a run on a fresh system under load takes its time to come up:
            // the faces are found and fitted as it is first exposed.
            QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
            // Which window has the keyboard is the window manager's to grant, and it may turn a
            // program's request down for the time the request carries, older than its last
            // change of focus. A player would click on the window; the test asks as a task bar
            // does, which no manager refuses, and as a program does, for a server without one.
            QDeadlineTimer deadline(10000);
            do {
                activateAsATaskBarDoes(window);
                window.activateWindow();
            } while (!QTest::qWaitForWindowActive(&window, 1000) && !deadline.hasExpired());
            QVERIFY(window.isActiveWindow());
        }
    }

    // A box still open goes before its window. Qt 6.4's Wayland client was seen to fail an
    // assertion (wl_proxy_unref) when a window went with its dialog still shown.
    ~Harness() { delete window.findChild<QMessageBox*>(); }

    template <typename T = QWidget>
    T* control(const char* name)
    {
        auto* found = window.findChild<T*>(QLatin1String(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return found;
    }
    QLabel* label(const char* name) { return control<QLabel>(name); }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QRadioButton* option(const char* name) { return control<QRadioButton>(name); }
    QLineEdit* text1() { return control<QLineEdit>("Text1"); }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    void queueDigits(const QString& digits)
    {
        for (const QChar digit : digits) {
            random.queued.push_back((digit.digitValue() + 0.5) / 9.0);
        }
    }

    // Chooses a digit count by clicking its option, then clicks START with these digits to come.
    void startRound(const char* option, const QString& digits)
    {
        click(this->option(option));
        queueDigits(digits);
        click(button("Command1"));
    }

    QAction* menuItem(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    QMessageBox* aboutBox() { return window.findChild<QMessageBox*>(); }
    void clickMenu(const char* name)
    {
        QMenuBar* bar = window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuItem(name)).center());
    }
};

const char* const kDigits21 = "012345678012345678012";

} // namespace

// Where a window stands and which window has the keyboard are a Wayland compositor's to decide,
// not the program's: the tests of those have nothing to check there.
#define SKIP_WHERE_THE_COMPOSITOR_DECIDES()                                                                     \
    if (QGuiApplication::platformName() == u"wayland")                                                           \
    QSKIP("on Wayland the compositor places windows and hands out the keyboard")

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_data();
    void controls();
    void clientAreaStandsBelowTheMenuBar();
    void resizingMovesNothing();
    void opensWithOnlyNormalMarkedAndFocusOnStart();
    void tabOrderFollowsTheDesign();
    void allTenOptionsFormOneGroup();
    void startDoesNothingBeforeADigitCountIsChosen();
    void wholeRound_data();
    void wholeRound();
    void wholeRoundByKeyboardAlone();
    void aScreenReaderHearsEachNewTextOnceAndNotTheCountdown();
    void aScreenReaderHearsTheDigitsOnceThoughAnEarlyCheckShowsThemAgain();
    void buttonsAreSpokenWithoutTheirAccessKeyMark_data();
    void buttonsAreSpokenWithoutTheirAccessKeyMark();
    void enterInTheAnswerBoxJudgesNothing();
    void earlyCheckDuringTheCountdown();
    void digitCountAndStartAreIgnoredDuringTheCountdown();
    void aboutBoxShowsTwoLinesAndOneButton();
    void aboutBoxStandsInTheMiddleOfTheWindow();
    void aboutBoxIsAUtilityWindowUnderKWinAlone_data();
    void aboutBoxIsAUtilityWindowUnderKWinAlone();
    void aboutBoxTakesTheKeyboard_data();
    void aboutBoxTakesTheKeyboard();
    void aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt_data();
    void aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt();
    void keysForTheWindowUnderTheAboutBoxGoToTheBox_data();
    void keysForTheWindowUnderTheAboutBoxGoToTheBox();
    void nothingReachesTheWindowUnderTheAboutBox_data();
    void nothingReachesTheWindowUnderTheAboutBox();
    void timeRunsOutOnTimeUnderTheAboutBox();
    void aboutBoxOpensAgainInThePassThatClosedIt();
    void label3TakesItsColourWhateverElseSetItsPalette();
    void quitEndsTheProgramDuringACountdown();
    void closingTheWindowEndsTheProgramWhileTheAboutBoxIsOpen();
    void captionsFitInAJapaneseFace_data();
    void captionsFitInAJapaneseFace();
};

// The application as the program sets it up: its face, its language, its accessible buttons.
void Form1Test::initTestCase()
{
    AppSetup::apply(*qApp);
}

namespace {

// The design in its own units: twips, 15 to a pixel.
QRect fromTwips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

void Form1Test::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("tabIndex");

    QTest::newRow("Label2") << "Label2" << fromTwips(1680, 600, 3255, 255) << "スタートを押せば始まるよ～" << true << 2;
    QTest::newRow("Label1") << "Label1" << fromTwips(480, 1200, 5775, 495) << "" << true << 1;
    const QStringList digitCaptions{"21", "18", "15", "12", "9", "6", "3"};
    const int optionLeft[]{480, 1440, 2400, 3360, 4200, 4920, 5640};
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("Option1(%1)").arg(i);
        QTest::newRow(qPrintable(name)) << name << fromTwips(optionLeft[i], 1800, i < 3 ? 615 : 495, 180)
                                        << digitCaptions[i] << true << 6 + i;
    }
    QTest::newRow("Label3") << "Label3" << fromTwips(480, 2040, 1335, 495) << "TIME" << true << 3;
    QTest::newRow("Command1") << "Command1" << fromTwips(1920, 2040, 2655, 495) << "START/RESTART　" << true << 0;
    QTest::newRow("Command2") << "Command2" << fromTwips(4680, 2040, 1575, 495) << "答え合わせ" << true << 5;
    QTest::newRow("Option2(2)") << "Option2(2)" << fromTwips(960, 2640, 1335, 255) << "難しい" << true << 15;
    QTest::newRow("Option2(1)") << "Option2(1)" << fromTwips(3000, 2640, 1335, 255) << "普通" << true << 14;
    QTest::newRow("Option2(0)") << "Option2(0)" << fromTwips(4800, 2640, 1335, 255) << "やさしい" << true << 13;
    QTest::newRow("Text1") << "Text1" << fromTwips(480, 3000, 5775, 630) << "" << false << 4;
}

// Each control as the design gives it: its place in the client area, its caption, whether it is
// enabled, its colour and its TabIndex (which the labels have too, though they take no focus).
void Form1Test::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(int, tabIndex);

    Harness h;
    QWidget* widget = h.control(qPrintable(name));
    // Its place in the client area, whatever it stands in there.
    QCOMPARE(QRect(widget->mapTo(h.window.centralWidget(), QPoint(0, 0)), widget->size()), geometry);
    QCOMPARE(widget->isEnabled(), enabled);
    QCOMPARE(widget->property("text").toString(), caption);
    QCOMPARE(widget->property("TabIndex").toInt(), tabIndex);
    if (name.startsWith(u"Label") || name.startsWith(u"Option")) {
        QCOMPARE(widget->palette().color(widget->foregroundRole()), QColor(Qt::white));
    }
}

void Form1Test::clientAreaStandsBelowTheMenuBar()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Harness h;
    QWidget* form = h.window.centralWidget();
    QCOMPARE(form->size(), QSize(452, 274));
    QCOMPARE(form->mapToGlobal(QPoint(0, 0)), QPoint(76, 121));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(h.window.windowTitle(), QStringLiteral("Form1"));
    // Also where a desktop's panel would take the menus: the bar stays here, in the window.
    QVERIFY(!h.window.menuBar()->isNativeMenuBar());
    QVERIFY(h.window.menuBar()->isVisible());
    QCOMPARE(h.window.menuBar()->geometry().bottom() + 1, form->geometry().top());
    QCOMPARE(h.window.menuBar()->actions().size(), 2);
    QCOMPARE(h.menuItem("SOFT(0)")->text(), QStringLiteral("このソフトは"));
    QCOMPARE(h.menuItem("ENDD")->text(), QStringLiteral("おしまい"));
    QVERIFY(h.menuItem("SOFT(0)")->menu() == nullptr && h.menuItem("ENDD")->menu() == nullptr);
}

void Form1Test::resizingMovesNothing()
{
    Harness h;
    const QRect start = h.button("Command1")->geometry();
    const QRect text = h.text1()->geometry();
    h.window.resize(800, 600);
    QTRY_COMPARE(h.window.size(), QSize(800, 600));
    QCOMPARE(h.button("Command1")->geometry(), start);
    QCOMPARE(h.text1()->geometry(), text);
    h.window.resize(200, 150);
    QTRY_COMPARE(h.window.width(), 200);
    QCOMPARE(h.button("Command1")->geometry(), start);
}

void Form1Test::opensWithOnlyNormalMarkedAndFocusOnStart()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Harness h;
    QCOMPARE(QApplication::focusWidget(), h.button("Command1"));
    const auto options = h.window.findChildren<QRadioButton*>();
    QCOMPARE(options.size(), 10);
    for (QRadioButton* option : options) {
        QCOMPARE(option->isChecked(), option->objectName() == u"Option2(1)");
    }
    QVERIFY(!h.button("Command1")->isDefault() && !h.button("Command2")->isDefault());
}

void Form1Test::tabOrderFollowsTheDesign()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Harness h;
    // Text1 is disabled at start, so Tab passes it by. The ten options are one group and so one
    // tab stop, entered at its first button; the arrow keys move within it.
    const char* const order[]{"Command2", "Option1(0)", "Command1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option1(0)"));

    h.text1()->setEnabled(true);
    h.button("Command1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.text1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.button("Command2"));
}

void Form1Test::allTenOptionsFormOneGroup()
{
    Harness h;
    h.click(h.option("Option1(0)"));
    QVERIFY(h.option("Option1(0)")->isChecked());
    QVERIFY(!h.option("Option2(1)")->isChecked());
    // Normal still holds though its mark is gone: 21 digits take 14 seconds.
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));

    h.click(h.option("Option2(2)"));
    QVERIFY(!h.option("Option1(0)")->isChecked());
    QCOMPARE(h.window.findChildren<QRadioButton*>().count(), 10);
    int marked = 0;
    for (QRadioButton* option : h.window.findChildren<QRadioButton*>()) {
        marked += option->isChecked() ? 1 : 0;
    }
    QCOMPARE(marked, 1);
}

void Form1Test::startDoesNothingBeforeADigitCountIsChosen()
{
    Harness h;
    h.click(h.button("Command1"));
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("スタートを押せば始まるよ～"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("TIME"));
    QVERIFY(h.random.reseeds.empty());
}

void Form1Test::wholeRound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("beeps");

    QTest::newRow("right") << QString::fromLatin1(kDigits21) << "正解！！" << 1;
    QTest::newRow("wrong") << QString::fromLatin1(kDigits21).mid(1) << "間違え" << 0;
}

void Form1Test::wholeRound()
{
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(int, beeps);

    Harness h;
    h.clock.now = 1000.0;
    h.startRound("Option1(0)", QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("数字を覚えて！！"));

    h.clock.now = 1000.43;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("13.57"));
    QCOMPARE(h.label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::white));
    h.clock.now = 1012.5;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1.5"));
    QCOMPARE(h.label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::red));
    h.clock.now = 1014.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
    QVERIFY(h.text1()->isEnabled());

    h.click(h.text1());
    QTest::keyClicks(h.text1(), typed);
    h.sound.beeps = 0;
    h.click(h.button("Command2"));

    QCOMPARE(h.label("Label2")->text(), verdict);
    QCOMPARE(h.sound.beeps, beeps);
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QVERIFY(!h.text1()->isEnabled());
    QCOMPARE(h.text1()->text(), typed);

    h.click(h.button("Command2"));
    QCOMPARE(h.sound.beeps, beeps);
}

// What a screen reader is told, as it would speak it: each announced text, of each label.
struct Listener {
    static inline QStringList heard;
    static void hear(QAccessibleEvent* event)
    {
        // What the toolkit says of each control as the window first shows comes before the
        // window is on the screen, and Orca does not speak it then.
        auto* label = qobject_cast<QLabel*>(event->object());
        if (label == nullptr || label->window()->windowHandle() == nullptr
            || !label->window()->windowHandle()->isExposed()) {
            return;
        }
        // The label is a notification in a status bar: Orca then speaks it without its role.
        QAccessibleInterface* spoken = event->accessibleInterface();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            QCOMPARE(spoken->role(), QAccessible::Notification);
            QCOMPARE(spoken->parent()->role(), QAccessible::StatusBar);
            heard << label->objectName() + u':' + static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
#else
        // A notification shown anew is spoken, its name being its text.
        if (event->type() == QAccessible::ObjectShow) {
            QCOMPARE(spoken->role(), QAccessible::Notification);
            QCOMPARE(spoken->parent()->role(), QAccessible::StatusBar);
            heard << label->objectName() + u':' + spoken->text(QAccessible::Name);
        }
#endif
    }
    Listener()
    {
        heard.clear();
        QAccessible::installUpdateHandler(&Listener::hear);
    }
    ~Listener() { QAccessible::installUpdateHandler(nullptr); }

    // The toolkit joins the accessibility bus once the event loop runs; offscreen it has none.
    static bool listening()
    {
        return QGuiApplication::platformName() != u"offscreen"
            && QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000);
    }
};

#define SKIP_UNLESS_A_SCREEN_READER_HEARS()                                                                     \
    if (!Listener::listening())                                                                                    \
    QSKIP("the toolkit tells a screen reader nothing here: run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on X11")

// The digits when they show, each message as it appears and the verdict, once each, while the
// focus stays where the player left it; the countdown, a hundred changes a second, is not told.
void Form1Test::aScreenReaderHearsEachNewTextOnceAndNotTheCountdown()
{
    SKIP_UNLESS_A_SCREEN_READER_HEARS();
    Listener listener;
    Harness h;
    QTRY_COMPARE(Listener::heard, QStringList{QStringLiteral("Label2:スタートを押せば始まるよ～")});

    h.clock.now = 1000.0;
    h.startRound("Option1(6)", QStringLiteral("123"));
    for (double t = 1000.0; t <= 1002.0; t += 0.01) {
        h.clock.now = t;
        emit h.window.findChild<TimerTicker*>()->ticked();
    }
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    h.click(h.text1());
    QTest::keyClicks(h.text1(), QStringLiteral("123"));
    h.click(h.button("Command2"));

    const QStringList expected{
        QStringLiteral("Label2:スタートを押せば始まるよ～"), QStringLiteral("Label2:数字を覚えて！！"),
        QStringLiteral("Label1:123"), QStringLiteral("Label2:下の枠に数字を入れたら「答え合わせ」"),
        QStringLiteral("Label2:正解！！"), QStringLiteral("Label1:123")};
    QCOMPARE(Listener::heard, expected);
    QCOMPARE(QApplication::focusWidget(), h.button("Command2"));
}

// A check pressed during the countdown shows the digits that are already there: a screen reader
// does not say them again, only the verdict.
void Form1Test::aScreenReaderHearsTheDigitsOnceThoughAnEarlyCheckShowsThemAgain()
{
    SKIP_UNLESS_A_SCREEN_READER_HEARS();
    Listener listener;
    Harness h;
    QTRY_COMPARE(Listener::heard, QStringList{QStringLiteral("Label2:スタートを押せば始まるよ～")});
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label1")->text(), QStringLiteral("123"));

    const QStringList expected{QStringLiteral("Label2:スタートを押せば始まるよ～"), QStringLiteral("Label2:数字を覚えて！！"),
                               QStringLiteral("Label1:123"), QStringLiteral("Label2:間違え")};
    QCOMPARE(Listener::heard, expected);
}

void Form1Test::buttonsAreSpokenWithoutTheirAccessKeyMark_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("plain") << "START/RESTART　" << "START/RESTART　";
    QTest::newRow("leading mark") << "&OK" << "OK";
    QTest::newRow("Japanese key after the text") << "キャンセル(&C)" << "キャンセル";
    QTest::newRow("ampersand") << "A && B" << "A & B";
    QTest::newRow("mark at the end") << "OK&" << "OK&";
}

// The about box's OK button, whose caption the toolkit gives an access key.
void Form1Test::buttonsAreSpokenWithoutTheirAccessKeyMark()
{
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    QPushButton button(caption);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

void Form1Test::wholeRoundByKeyboardAlone()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Harness h;
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    // Command1 → Command2 → "21", then choose it with the space bar.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));
    // An arrow key moves the mark to "18" and chooses it, like a click.
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), h.option("Option1(1)"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("12.00"));

    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), h.button("Command1"));
    const QString digits = QStringLiteral("876543210123456780");
    h.queueDigits(digits);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label1")->text(), digits);

    h.clock.now += 13.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), h.button("Command1")); // time-up moves no focus
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.text1());
    QTest::keyClicks(h.text1(), digits);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("正解！！"));
}

void Form1Test::enterInTheAnswerBoxJudgesNothing()
{
    Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    h.click(h.text1());
    QTest::keyClicks(h.text1(), QStringLiteral("123"));
    QTest::keyClick(h.text1(), Qt::Key_Return);
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
}

void Form1Test::earlyCheckDuringTheCountdown()
{
    Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("間違え"));
    QCOMPARE(h.label("Label1")->text(), QStringLiteral("123"));

    h.clock.now += 0.5;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1.5"));
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
}

void Form1Test::digitCountAndStartAreIgnoredDuringTheCountdown()
{
    Harness h;
    h.startRound("Option1(0)", QString::fromLatin1(kDigits21));
    h.clock.now += 1.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("13"));

    h.click(h.option("Option1(6)"));
    h.click(h.button("Command1"));
    QVERIFY(h.option("Option1(6)")->isChecked()); // the mark moves, the round does not
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("13"));
    QCOMPARE(h.random.reseeds.size(), 1u);
}

void Form1Test::aboutBoxShowsTwoLinesAndOneButton()
{
    QCOMPARE(AboutBox::text().count(QChar(13)), 1);
    QVERIFY(!AboutBox::text().contains(QChar(10)));
    QVERIFY(AboutBox::text().startsWith(QStringLiteral("記憶ゲーム（ゼルコリン） zelqorin Ver,1.00") + QChar(13)));

    Harness h;
    h.click(h.option("Option1(0)"));
    h.clickMenu("SOFT(0)");
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = h.window.findChild<QMessageBox*>()) != nullptr);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("WEZOTA COMPUTER CLUB"));
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);

    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text != nullptr);
    const QStringList lines = text->text().split(QChar::LineSeparator);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("記憶ゲーム（ゼルコリン） zelqorin Ver,1.00"));
    QVERIFY(text->sizeHint().height() >= 2 * text->fontMetrics().height());

    // While it is open the window takes no input.
    h.click(h.button("Command1"));
    h.click(h.option("Option1(6)"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));
    QVERIFY(h.random.reseeds.empty());

    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(h.window.findChild<QMessageBox*>() == nullptr);
    h.click(h.button("Command1"));
    QCOMPARE(h.random.reseeds.size(), 1u);
}

void Form1Test::aboutBoxTakesTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Escape") << Qt::Key_Escape;
}

// Without a click first: the box has the keyboard as soon as it shows.
void Form1Test::aboutBoxTakesTheKeyboard()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    QFETCH(Qt::Key, key);

    Harness h;
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());
    QTRY_VERIFY(h.aboutBox()->isActiveWindow());
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == h.aboutBox());
    QTest::keyClick(QApplication::focusWidget(), key);
    QTRY_VERIFY(h.aboutBox() == nullptr);
}

// The keys that close the box as it opens close it after the window was activated too.
void Form1Test::aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt_data()
{
    aboutBoxTakesTheKeyboard_data();
}

// A click on the window under the box, the window manager's focus or Alt+Tab activate the window:
// the box takes the keyboard back, so its keys still close it.
void Form1Test::aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    QFETCH(Qt::Key, key);

    Harness h;
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isActiveWindow());
    struct ActivationCount : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::WindowActivate ? 1 : 0;
            return false;
        }
    } activations;
    h.window.installEventFilter(&activations);

    QDeadlineTimer deadline(10000);
    do {
        h.window.activateWindow(); // as the window manager does for a click on the window
    } while (!QTest::qWaitFor([&] { return activations.count > 0; }, 1000) && !deadline.hasExpired());
    QVERIFY(activations.count > 0);
    QTRY_VERIFY(h.aboutBox()->isActiveWindow());
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == h.aboutBox());
    QTest::keyClick(QApplication::focusWidget(), key);
    QTRY_VERIFY(h.aboutBox() == nullptr);
    QVERIFY(h.window.isVisible());
}

void Form1Test::keysForTheWindowUnderTheAboutBoxGoToTheBox_data()
{
    QTest::addColumn<QString>("under");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Space on START closes the box") << QStringLiteral("Command1") << Qt::Key_Space << true;
    QTest::newRow("Return on START closes the box") << QStringLiteral("Command1") << Qt::Key_Return << true;
    QTest::newRow("Escape in the answer box closes the box") << QStringLiteral("Text1") << Qt::Key_Escape << true;
    QTest::newRow("a digit in the answer box is the box's") << QStringLiteral("Text1") << Qt::Key_7 << false;
}

// As the box opens, and until it has taken the keyboard back from the window underneath, keys
// still reach that window's focus: they are the box's, as if it had the keyboard already, and
// none acts on the window.
void Form1Test::keysForTheWindowUnderTheAboutBoxGoToTheBox()
{
    QFETCH(QString, under);
    QFETCH(Qt::Key, key);
    QFETCH(bool, closes);

    Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());

    auto* target = h.window.findChild<QWidget*>(under);
    QTest::keyClick(target, key);
    if (closes) {
        QTRY_VERIFY(h.aboutBox() == nullptr);
    } else {
        QVERIFY(h.aboutBox() != nullptr);
    }
    QCOMPARE(h.random.reseeds.size(), 1u);
    QCOMPARE(h.text1()->text(), QString());
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
}

enum class Input {
    ClickStart,
    ClickOption,
    InputMethodCommit,
    Drop,
    AccessiblePressOfStart,
    AccessiblePressOfAbout,
    AccessibleInsertIntoTheAnswerBox,
    AccessibleTextOfTheAnswerBox
};
Q_DECLARE_METATYPE(Input)

void Form1Test::nothingReachesTheWindowUnderTheAboutBox_data()
{
    QTest::addColumn<Input>("input");
    QTest::newRow("click on START") << Input::ClickStart;
    QTest::newRow("click on an option") << Input::ClickOption;
    QTest::newRow("input-method commit into the answer box") << Input::InputMethodCommit;
    QTest::newRow("text dropped on the answer box") << Input::Drop;
    QTest::newRow("accessible press of START") << Input::AccessiblePressOfStart;
    QTest::newRow("accessible press of このソフトは") << Input::AccessiblePressOfAbout;
    QTest::newRow("accessible text inserted into the answer box") << Input::AccessibleInsertIntoTheAnswerBox;
    QTest::newRow("accessible value given to the answer box") << Input::AccessibleTextOfTheAnswerBox;
}

// In the answering phase, where START, the options and the answer box all take input.
void Form1Test::nothingReachesTheWindowUnderTheAboutBox()
{
    QFETCH(Input, input);

    Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());

    QPushButton* start = h.button("Command1");
    QRadioButton* option = h.option("Option1(0)");
    QLineEdit* box = h.text1();
    switch (input) {
    case Input::ClickStart:
        h.click(start);
        break;
    case Input::ClickOption:
        h.click(option);
        break;
    case Input::InputMethodCommit: {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("123"));
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Input::Drop: {
        QMimeData text;
        text.setText(QStringLiteral("123"));
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
        break;
    }
    case Input::AccessiblePressOfStart:
        QAccessible::queryAccessibleInterface(start)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        break;
    case Input::AccessiblePressOfAbout: {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(h.window.menuBar());
        QAccessibleInterface* item = bar->child(0);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("このソフトは"));
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    case Input::AccessibleInsertIntoTheAnswerBox:
        QAccessible::queryAccessibleInterface(box)->editableTextInterface()->insertText(0, QStringLiteral("999"));
        break;
    case Input::AccessibleTextOfTheAnswerBox:
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, QStringLiteral("999"));
        break;
    }
    // Everything here is handled at once; a press in the toolkit's own way would hold START down
    // now and click it 100 ms later.
    QVERIFY(!start->isDown());

    QCOMPARE(h.random.reseeds.size(), 1u);
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    QVERIFY(!option->isChecked());
    QCOMPARE(box->text(), QString());
    QCOMPARE(h.window.findChildren<QMessageBox*>().size(), 1);

    // Closed, the box gives the window back.
    QTest::keyClick(h.aboutBox(), Qt::Key_Escape);
    QTRY_VERIFY(h.aboutBox() == nullptr);
    h.click(option);
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));
}

void Form1Test::timeRunsOutOnTimeUnderTheAboutBox()
{
    Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());
    h.clock.now += 1.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1"));
    h.clock.now += 1.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    QCOMPARE(h.label("Label1")->text(), QString());
    QVERIFY(h.aboutBox() != nullptr);
}

void Form1Test::aboutBoxStandsInTheMiddleOfTheWindow()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Harness h;
    h.clickMenu("SOFT(0)");
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = h.aboutBox()) != nullptr && box->isVisible());
    // The middle of the client areas: a window manager draws both frames alike.
    const auto offset = [&h, box] { return box->geometry().center() - h.window.geometry().center(); };
    QTRY_VERIFY2(offset().manhattanLength() <= 2, qPrintable(QStringLiteral("the box at %1,%2 %3x%4, the window at %5,%6 %7x%8")
                                                                 .arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height())
                                                                 .arg(h.window.x()).arg(h.window.y()).arg(h.window.width())
                                                                 .arg(h.window.height())));
}

void Form1Test::aboutBoxIsAUtilityWindowUnderKWinAlone_data()
{
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<bool>("utility");
    // KWin frames the toolkit's windows only where the toolkit's platform is X11.
    const bool x11 = QGuiApplication::platformName() == u"xcb";
    QTest::newRow("Plasma") << QByteArray("KDE") << x11;
    QTest::newRow("GNOME") << QByteArray("GNOME") << false;
    QTest::newRow("a desktop unsaid") << QByteArray() << false;
}

void Form1Test::aboutBoxIsAUtilityWindowUnderKWinAlone()
{
    QFETCH(QByteArray, desktop);
    QFETCH(bool, utility);
    const std::optional<QByteArray> was =
        qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP") ? std::optional(qgetenv("XDG_CURRENT_DESKTOP")) : std::nullopt;
    if (desktop.isEmpty()) {
        qunsetenv("XDG_CURRENT_DESKTOP");
    } else {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    Harness h;
    QMessageBox* box = AboutBox::open(&h.window);
    if (was) {
        qputenv("XDG_CURRENT_DESKTOP", *was);
    } else {
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowType(), utility ? Qt::Tool : Qt::Dialog);
    QCOMPARE(box->parentWidget(), &h.window);
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(h.aboutBox() == nullptr);
}

void Form1Test::aboutBoxOpensAgainInThePassThatClosedIt()
{
    Harness h;
    QMessageBox* first = AboutBox::open(&h.window);
    QTRY_VERIFY(first->isVisible());
    QCOMPARE(AboutBox::open(&h.window), first); // the open one is brought forward
    // Closed, and the menu item pressed before the closed box is deleted.
    first->close();
    QMessageBox* second = AboutBox::open(&h.window);
    QVERIFY(second != first);
    QTRY_VERIFY(second->isVisible());
    QTRY_COMPARE(h.window.findChildren<QMessageBox*>().size(), 1);
    QTest::keyClick(second, Qt::Key_Escape);
    QTRY_VERIFY(h.aboutBox() == nullptr);
}

void Form1Test::label3TakesItsColourWhateverElseSetItsPalette()
{
    Harness h;
    QLabel* label3 = h.label("Label3");
    const auto shown = [label3] { return label3->palette().color(QPalette::WindowText); };
    h.window.setLabel3ForeColor(kWhite);
    QCOMPARE(shown(), QColor(Qt::white));
    // A palette set from outside the game (a style, a theme, a test), then the game's colours.
    QPalette red = label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label3->setPalette(red);
    h.window.setLabel3ForeColor(kWhite);
    QCOMPARE(shown(), QColor(Qt::white));
    h.window.setLabel3ForeColor(kRed);
    QCOMPARE(shown(), QColor(Qt::red));
}

void Form1Test::quitEndsTheProgramDuringACountdown()
{
    Harness h;
    h.click(h.option("Option1(0)"));
    h.click(h.button("Command1"));
    QTimer::singleShot(20, &h.window, [&h] { h.clickMenu("ENDD"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void Form1Test::closingTheWindowEndsTheProgramWhileTheAboutBoxIsOpen()
{
    Harness h;
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.window.findChild<QMessageBox*>() != nullptr);
    QTimer::singleShot(20, &h.window, [&h] { h.window.close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void Form1Test::captionsFitInAJapaneseFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("21 digits") << "Label1" << "888888888888888888888";
    QTest::newRow("limit 21.00") << "Label3" << "21.00";
    QTest::newRow("time 20.99") << "Label3" << "20.99";
    QTest::newRow("limit 14.00") << "Label3" << "14.00";
    QTest::newRow("start") << "Command1" << "START/RESTART　";
    QTest::newRow("check") << "Command2" << "答え合わせ";
    QTest::newRow("answer box") << "Text1" << "888888888888888888888";
    QTest::newRow("welcome") << "Label2" << "スタートを押せば始まるよ～";
    QTest::newRow("prompt") << "Label2" << "下の枠に数字を入れたら「答え合わせ」";
    QTest::newRow("difficulty") << "Option2(0)" << "やさしい";
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("Option1(%1)").arg(i);
        QTest::newRow(qPrintable(name)) << name << QStringList{"21", "18", "15", "12", "9", "6", "3"}[i];
    }
}

// Renders the control with and without its caption; where they differ is the text, and it must
// stand inside the control's frame, neither cut at an edge nor drawn over the border.
void Form1Test::captionsFitInAJapaneseFace()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);

    Harness h;
    QWidget* widget = h.control(qPrintable(name));
    if (name == u"Label2") {
        h.window.setLabel2Caption(caption.toStdString());
    }
    const auto render = [widget](const QString& text) {
        widget->setProperty("text", text);
        return widget->grab().toImage();
    };
    if (name == u"Text1") {
        widget->setEnabled(true);
    }
    const QImage without = render(QString());
    const QImage with = render(caption);

    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // In device pixels, which at a scale factor of 2 are twice the control's own.
    const qreal scale = with.devicePixelRatio();
    QCOMPARE(with.size(), (QSizeF(widget->size()) * scale).toSize());
    // A bordered label's text stays off its border; any other caption off the control's edge.
    const auto* bordered = qobject_cast<QFrame*>(widget);
    const int frame = bordered != nullptr ? qCeil(scale * bordered->frameWidth()) : 1;
    const QRect inside = QRect(QPoint(0, 0), with.size()).adjusted(frame, frame, -frame, -frame);
    QVERIFY2(!ink.isEmpty(), "the caption drew nothing");
    QVERIFY2(inside.contains(ink), qPrintable(QStringLiteral("text at %1,%2 %3x%4 leaves %5,%6 %7x%8")
                                                  .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                                  .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())));

    const QString family = QFontInfo(widget->font()).family();
    QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).contains(family), qPrintable(family));
}

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"

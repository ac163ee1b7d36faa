// The window as a player meets it: controls, focus, option groups, whole rounds by mouse and keyboard, menus, its about box over it, fit of every caption.
#include "window/AppSetup.h"
#include "window/tests/Form1Harness.h"
#include "window/tests/ShowActive.h"
#include "window/TimerTicker.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QtMath>

using namespace zelqorin;

namespace {

// Twenty-one digits, to match the "21" of Option1(0): 012345678 twice makes 18, and 012 the last
// three. A string of another length would not suit the rounds that start with that option.
const char* const kDigits21 = "012345678012345678012";

} // namespace

// Each test that needs a window builds a Form1Harness of its own and works on it through real
// clicks and keys, so no round carries over into the next test; only the application set up in
// initTestCase is shared. Game time is h.clock.now, which a test moves by hand, while the labels
// follow once the event loop runs. That is why checks after a clock change use the QTRY macros and
// checks right after a click mostly don't.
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
    void enterInTheAnswerBoxJudgesNothing();
    void earlyCheckDuringTheCountdown();
    void digitCountAndStartAreIgnoredDuringTheCountdown();
    void aboutBoxOpensFromItsMenuItemAndHoldsTheWindowBack();
    void timeRunsOutOnTimeUnderTheAboutBox();
    void label3TakesItsColourWhateverElseSetItsPalette();
    void quitEndsTheProgramDuringACountdown();
    void closingTheWindowEndsTheProgramWhileTheAboutBoxIsOpen();
    void captionsFitInAJapaneseFace_data();
    void captionsFitInAJapaneseFace();
};

// The application as the program sets it up: its face, its language, its accessible buttons.
void Form1Test::initTestCase()
{
    // Qt Test calls this once, ahead of the first test function, so the setup is in place before
    // any harness makes a window.
    AppSetup::apply(*qApp);
}

namespace {

// The design in its own units: twips, 15 to a pixel.
QRect fromTwips(int left, int top, int width, int height)
{
    // Integer division loses nothing as long as a measure is a multiple of 15, as all those in
    // controls_data() are: 1680, 600, 3255, 255 becomes 112, 40, 217, 17. Any other measure would
    // be cut down to the pixel below.
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

void Form1Test::controls_data()
{
    // The columns must keep the order and types of the values streamed into the rows below, and
    // their names must match the QFETCH lines in controls().
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("tabIndex");

    QTest::newRow("Label2") << "Label2" << fromTwips(1680, 600, 3255, 255) << "スタートを押せば始まるよ～" << true << 2;
    QTest::newRow("Label1") << "Label1" << fromTwips(480, 1200, 5775, 495) << "" << true << 1;
    const QStringList digitCaptions{"21", "18", "15", "12", "9", "6", "3"};
    // The seven options don't stand at even steps: the lefts are 960 twips apart up to the fourth,
    // then 840, then 720. They are therefore listed rather than computed.
    const int optionLeft[]{480, 1440, 2400, 3360, 4200, 4920, 5640};
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("Option1(%1)").arg(i);
        // The first three options are wider, 41 pixels against 33. TabIndex runs from 6 for
        // Option1(0) to 12 for Option1(6), and Option2 goes on from 13.
        QTest::newRow(qPrintable(name)) << name << fromTwips(optionLeft[i], 1800, i < 3 ? 615 : 495, 180)
                                        << digitCaptions[i] << true << 6 + i;
    }
    QTest::newRow("Label3") << "Label3" << fromTwips(480, 2040, 1335, 495) << "TIME" << true << 3;
    QTest::newRow("Command1") << "Command1" << fromTwips(1920, 2040, 2655, 495) << "START/RESTART　" << true << 0;
    QTest::newRow("Command2") << "Command2" << fromTwips(4680, 2040, 1575, 495) << "答え合わせ" << true << 5;
    // Option2 is numbered against its order on the screen: index 2 stands leftmost and index 0
    // rightmost. TabIndex follows the index (13 plus it), not the position.
    QTest::newRow("Option2(2)") << "Option2(2)" << fromTwips(960, 2640, 1335, 255) << "難しい" << true << 15;
    QTest::newRow("Option2(1)") << "Option2(1)" << fromTwips(3000, 2640, 1335, 255) << "普通" << true << 14;
    QTest::newRow("Option2(0)") << "Option2(0)" << fromTwips(4800, 2640, 1335, 255) << "やさしい" << true << 13;
    // The one control that is disabled at the start; the rounds below enable it when the time is
    // up.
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

    Form1Harness h;
    QWidget* widget = h.control(qPrintable(name));
    // Its place in the client area, whatever it stands in there.
    QCOMPARE(QRect(widget->mapTo(h.window.centralWidget(), QPoint(0, 0)), widget->size()), geometry);
    QCOMPARE(widget->isEnabled(), enabled);
    // Read through the property system because control() hands back a plain QWidget; "text" is a
    // property of labels, buttons and line edits alike, so one line serves every row.
    QCOMPARE(widget->property("text").toString(), caption);
    QCOMPARE(widget->property("TabIndex").toInt(), tabIndex);
    // The widget is asked for its own foreground role, so the same comparison holds for labels and
    // radio buttons.
    if (name.startsWith(u"Label") || name.startsWith(u"Option")) {
        QCOMPARE(widget->palette().color(widget->foregroundRole()), QColor(Qt::white));
    }
}

void Form1Test::clientAreaStandsBelowTheMenuBar()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Form1Harness h;
    QWidget* form = h.window.centralWidget();
    // The controls reach 417 pixels to the right (32 + 385) and 242 down (200 + 42), so this size
    // leaves 35 and 32 pixels of margin.
    QCOMPARE(form->size(), QSize(452, 274));
    // This is the client area's corner on the screen, not that of the window's frame or its menu
    // bar.
    QCOMPARE(form->mapToGlobal(QPoint(0, 0)), QPoint(76, 121));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(h.window.windowTitle(), QStringLiteral("Form1"));
    // Also where a desktop's panel would take the menus: the bar stays here, in the window.
    QVERIFY(!h.window.menuBar()->isNativeMenuBar());
    QVERIFY(h.window.menuBar()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // bar, where the client area has to begin without gap or overlap.
    QCOMPARE(h.window.menuBar()->geometry().bottom() + 1, form->geometry().top());
    QCOMPARE(h.window.menuBar()->actions().size(), 2);
    QCOMPARE(h.menuItem("SOFT(0)")->text(), QStringLiteral("このソフトは"));
    QCOMPARE(h.menuItem("ENDD")->text(), QStringLiteral("おしまい"));
    // Neither item opens a submenu: each one acts directly when chosen, which the tests using
    // clickMenu() depend on.
    QVERIFY(h.menuItem("SOFT(0)")->menu() == nullptr && h.menuItem("ENDD")->menu() == nullptr);
}

void Form1Test::resizingMovesNothing()
{
    Form1Harness h;
    const QRect start = h.button("Command1")->geometry();
    const QRect text = h.text1()->geometry();
    h.window.resize(800, 600);
    // The window system may carry out a resize later than the call, so the size is waited for
    // before the places are compared.
    QTRY_COMPARE(h.window.size(), QSize(800, 600));
    QCOMPARE(h.button("Command1")->geometry(), start);
    QCOMPARE(h.text1()->geometry(), text);
    // Narrower than the controls need: Command1 spans 128 to 305, so a window 200 wide cuts it
    // off. It must still keep its place and size rather than be squeezed in.
    h.window.resize(200, 150);
    QTRY_COMPARE(h.window.width(), 200);
    QCOMPARE(h.button("Command1")->geometry(), start);
}

void Form1Test::opensWithOnlyNormalMarkedAndFocusOnStart()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Form1Harness h;
    QCOMPARE(QApplication::focusWidget(), h.button("Command1"));
    const auto options = h.window.findChildren<QRadioButton*>();
    QCOMPARE(options.size(), 10);
    // Holding each option's mark against its name proves both halves at once: Option2(1) is
    // marked, and the other nine are not.
    for (QRadioButton* option : options) {
        QCOMPARE(option->isChecked(), option->objectName() == u"Option2(1)");
    }
    QVERIFY(!h.button("Command1")->isDefault() && !h.button("Command2")->isDefault());
}

void Form1Test::tabOrderFollowsTheDesign()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Form1Harness h;
    // Text1 is disabled at start, so Tab passes it by. The ten options are one group and so one
    // tab stop, entered at its first button; the arrow keys move within it.
    const char* const order[]{"Command2", "Option1(0)", "Command1"};
    // Focus starts on Command1, so the third Tab, which ends there again, shows that the chain
    // wraps round. Shift+Tab then has to wrap the other way, back into the option group.
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option1(0)"));

    // Once enabled, Text1 takes its place between Command1 and Command2, as its TabIndex of 4 lies
    // between their 0 and 5.
    h.text1()->setEnabled(true);
    h.button("Command1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.text1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.button("Command2"));
}

void Form1Test::allTenOptionsFormOneGroup()
{
    Form1Harness h;
    h.click(h.option("Option1(0)"));
    QVERIFY(h.option("Option1(0)")->isChecked());
    QVERIFY(!h.option("Option2(1)")->isChecked());
    // Normal still holds though its mark is gone: 21 digits take 14 seconds.
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));

    // The mark now goes the other way, from a digit count to a difficulty, so the exclusion is
    // shown to work in both directions across the two sets.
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
    Form1Harness h;
    h.click(h.button("Command1"));
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("スタートを押せば始まるよ～"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("TIME"));
    // A round that starts reseeds the random source once, as later tests check, so an empty list
    // means that no number was drawn.
    QVERIFY(h.random.reseeds.empty());
}

void Form1Test::wholeRound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("beeps");

    QTest::newRow("right") << QString::fromLatin1(kDigits21) << "正解！！" << 1;
    // Leaves out the first digit, so 20 digits are typed for a number of 21. The wrong answer must
    // bring no beep at all.
    QTest::newRow("wrong") << QString::fromLatin1(kDigits21).mid(1) << "間違え" << 0;
}

void Form1Test::wholeRound()
{
    QFETCH(QString, typed);
    QFETCH(QString, verdict);
    QFETCH(int, beeps);

    Form1Harness h;
    // Set before the round starts, so that the countdown runs from 1000.0 and with its 14 seconds
    // ends at exactly 1014.0.
    h.clock.now = 1000.0;
    h.startRound("Option1(0)", QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("数字を覚えて！！"));

    // 0.43 seconds have gone, and 14 - 0.43 leaves 13.57.
    h.clock.now = 1000.43;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("13.57"));
    QCOMPARE(h.label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::white));
    h.clock.now = 1012.5;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1.5"));
    // The colour has changed somewhere between 13.57 and 1.5 seconds left; this test doesn't pin
    // down where.
    QCOMPARE(h.label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Exactly the limit, not past it: with nothing left the time already counts as up. The number
    // then disappears and the answer box opens.
    h.clock.now = 1014.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
    QVERIFY(h.text1()->isEnabled());

    h.click(h.text1());
    QTest::keyClicks(h.text1(), typed);
    // Clears whatever was counted during the round, so that only the verdict's own beep is
    // compared.
    h.sound.beeps = 0;
    h.click(h.button("Command2"));

    QCOMPARE(h.label("Label2")->text(), verdict);
    QCOMPARE(h.sound.beeps, beeps);
    // The number comes back with the verdict, and the player's answer stays in the closed box, so
    // the two can be compared.
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QVERIFY(!h.text1()->isEnabled());
    QCOMPARE(h.text1()->text(), typed);

    // A round is judged once. A second check after a right answer must not beep again, so the
    // count stays at 1 there and at 0 for the wrong answer.
    h.click(h.button("Command2"));
    QCOMPARE(h.sound.beeps, beeps);
}

void Form1Test::wholeRoundByKeyboardAlone()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Form1Harness h;
    // Looks up the focused widget anew for each key, so every press goes where the one before it
    // left the focus, as on a real keyboard.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    // Command1 → Command2 → "21", then choose it with the space bar.
    press(Qt::Key_Tab);
    // Reaching the option by Tab doesn't choose it; the space bar does, and only then is the limit
    // shown.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));
    // An arrow key moves the mark to "18" and chooses it, like a click.
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), h.option("Option1(1)"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("12.00"));

    // Two steps back, from the option group to Command2 and on to Command1. Text1 is still
    // disabled and so is passed by.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), h.button("Command1"));
    const QString digits = QStringLiteral("876543210123456780");
    // Queued before START is pressed, because the round draws its number at that moment. There are
    // 18 digits, to match the chosen "18".
    h.queueDigits(digits);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label1")->text(), digits);

    // One second past the 12 that 18 digits allow.
    h.clock.now += 13.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), h.button("Command1")); // time-up moves no focus
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), h.text1());
    QTest::keyClicks(h.text1(), digits);
    // Text1 to Command2, which the space bar then presses.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("正解！！"));
}

void Form1Test::enterInTheAnswerBoxJudgesNothing()
{
    Form1Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    // Three digits allow 2 seconds, so 5 are well past the end.
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    h.click(h.text1());
    QTest::keyClicks(h.text1(), QStringLiteral("123"));
    // The typed digits are the right answer, so if Enter judged the round, the prompt in Label2
    // would give way to the verdict.
    QTest::keyClick(h.text1(), Qt::Key_Return);
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
}

void Form1Test::earlyCheckDuringTheCountdown()
{
    Form1Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    // The answer box is still empty and disabled, so the check finds the answer wrong. The number
    // stays in view, as its time isn't up.
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("間違え"));
    QCOMPARE(h.label("Label1")->text(), QStringLiteral("123"));

    // The countdown goes on after the early verdict: 2 - 0.5 leaves 1.5.
    h.clock.now += 0.5;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1.5"));
    h.clock.now += 5.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(h.label("Label1")->text(), QString());
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
    // The early check has used up the round's one judgement, so this click leaves the prompt
    // standing although the answer box is now open.
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label2")->text(), QStringLiteral("下の枠に数字を入れたら「答え合わせ」"));
}

void Form1Test::digitCountAndStartAreIgnoredDuringTheCountdown()
{
    Form1Harness h;
    h.startRound("Option1(0)", QString::fromLatin1(kDigits21));
    h.clock.now += 1.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("13"));

    // An accepted choice would write its own limit into Label3, and an accepted START would reseed
    // a second time; the checks below rule out both.
    h.click(h.option("Option1(6)"));
    h.click(h.button("Command1"));
    QVERIFY(h.option("Option1(6)")->isChecked()); // the mark moves, the round does not
    QCOMPARE(h.label("Label1")->text(), QString::fromLatin1(kDigits21));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("13"));
    QCOMPARE(h.random.reseeds.size(), 1u);
}

// The box itself is AboutBox's, what it holds back InputBlocker's: here, that このソフトは opens it
// over the window, which waits for it to close.
void Form1Test::aboutBoxOpensFromItsMenuItemAndHoldsTheWindowBack()
{
    Form1Harness h;
    // With a digit count chosen, START is ready to begin a round, so the clicks under the box
    // would have an effect if they got through.
    h.click(h.option("Option1(0)"));
    h.clickMenu("SOFT(0)");
    QMessageBox* box = nullptr;
    // Assigns on each try, because the box may appear only after the event loop has run; box then
    // holds the one that was found.
    QTRY_VERIFY((box = h.aboutBox()) != nullptr);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("WEZOTA COMPUTER CLUB"));
    QCOMPARE(box->parentWidget(), &h.window);

    // While it is open the window takes no input.
    h.click(h.button("Command1"));
    h.click(h.option("Option1(6)"));
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("14.00"));
    QVERIFY(h.random.reseeds.empty());

    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(h.aboutBox() == nullptr);
    // The same click that did nothing under the box now starts a round, which shows that the box
    // had held it back.
    h.click(h.button("Command1"));
    QCOMPARE(h.random.reseeds.size(), 1u);
}

void Form1Test::timeRunsOutOnTimeUnderTheAboutBox()
{
    Form1Harness h;
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());
    // Of the 2 seconds for three digits one is left, then none. The countdown must keep ticking
    // while the box is open.
    h.clock.now += 1.0;
    QTRY_COMPARE(h.label("Label3")->text(), QStringLiteral("1"));
    h.clock.now += 1.0;
    QTRY_VERIFY(h.text1()->isEnabled());
    QCOMPARE(h.label("Label3")->text(), QStringLiteral("0.00"));
    QCOMPARE(h.label("Label1")->text(), QString());
    // The end of the time must not close the box either.
    QVERIFY(h.aboutBox() != nullptr);
}

void Form1Test::label3TakesItsColourWhateverElseSetItsPalette()
{
    Form1Harness h;
    QLabel* label3 = h.label("Label3");
    // Fetches the palette at every call, so each comparison sees the colour as it is then and not
    // as it was at first.
    const auto shown = [label3] { return label3->palette().color(QPalette::WindowText); };
    h.window.setLabel3ForeColor(kWhite);
    QCOMPARE(shown(), QColor(Qt::white));
    // A palette set from outside the game (a style, a theme, a test), then the game's colours.
    QPalette red = label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label3->setPalette(red);
    // The same colour the window set last, though the label has turned red since. A setter that
    // skipped a repeated colour would leave it red.
    h.window.setLabel3ForeColor(kWhite);
    QCOMPARE(shown(), QColor(Qt::white));
    h.window.setLabel3ForeColor(kRed);
    QCOMPARE(shown(), QColor(Qt::red));
}

void Form1Test::quitEndsTheProgramDuringACountdown()
{
    Form1Harness h;
    h.click(h.option("Option1(0)"));
    h.click(h.button("Command1"));
    // Runs from inside exec() below, so quitting has an event loop to end. Tying it to the window
    // drops the call should the window be gone.
    QTimer::singleShot(20, &h.window, [&h] { h.clickMenu("ENDD"); });
    // A way out if quitting fails: after 5 seconds the loop ends with 1, and the comparison with 0
    // fails instead of the test hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void Form1Test::closingTheWindowEndsTheProgramWhileTheAboutBoxIsOpen()
{
    Form1Harness h;
    h.clickMenu("SOFT(0)");
    QTRY_VERIFY(h.aboutBox() != nullptr && h.aboutBox()->isVisible());
    QTimer::singleShot(20, &h.window, [&h] {
        waitForFramesToLand();
        // Closing hides the window, so it comes after the wait for its frames.
        h.window.close();
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    // The box is still open when its window closes, and it must not keep the event loop running.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void Form1Test::captionsFitInAJapaneseFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    // As many digits as the longest number the options offer; the answer box has to hold the same
    // length.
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

    Form1Harness h;
    QWidget* widget = h.control(qPrintable(name));
    // Going through the window's own setter first leaves the label as it is in play. Both
    // renderings below then start from that state and change only the text.
    if (name == u"Label2") {
        h.window.setLabel2Caption(caption.toStdString());
    }
    const auto render = [widget](const QString& text) {
        widget->setProperty("text", text);
        return widget->grab().toImage();
    };
    if (name == u"Text1") {
        // Enabled before either rendering, so the two images differ by the text alone and not by
        // the look of a disabled box.
        widget->setEnabled(true);
    }
    const QImage without = render(QString());
    const QImage with = render(caption);

    // Starts null and grows to the bounding box of all differing pixels: (5,4) and (9,7) give 5,4
    // 5x4. Without any difference it stays empty.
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
    // For example, a control of 217x17 at a scale of 2 must give an image of 434x34.
    QCOMPARE(with.size(), (QSizeF(widget->size()) * scale).toSize());
    // A bordered label's text stays off its border; any other caption off the control's edge.
    const auto* bordered = qobject_cast<QFrame*>(widget);
    // Labels are QFrames, and their border is rounded up to whole device pixels: a width of 1 at a
    // scale of 1.5 counts as 2. A label without a frame gets 0; buttons and the line edit aren't
    // QFrames and get 1.
    const int frame = bordered != nullptr ? qCeil(scale * bordered->frameWidth()) : 1;
    const QRect inside = QRect(QPoint(0, 0), with.size()).adjusted(frame, frame, -frame, -frame);
    // Comes before the check of the bounds because contains() is false for a null rectangle too; a
    // missing text thus gets its own message.
    QVERIFY2(!ink.isEmpty(), "the caption drew nothing");
    QVERIFY2(inside.contains(ink), qPrintable(QStringLiteral("text at %1,%2 %3x%4 leaves %5,%6 %7x%8")
                                                  .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                                  .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())));

    // QFontInfo names the family actually used for drawing, where the widget's QFont names only
    // the one asked for. A substitute without Japanese support would therefore show up here.
    const QString family = QFontInfo(widget->font()).family();
    QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).contains(family), qPrintable(family));
}

// Supplies main() with a QApplication, which initTestCase reaches as qApp. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"

// The input blocker of a dialog open over a window: what counts as blocked, the player's input held back from the window, its keys handed to the dialog, the keyboard taken back.
#include "window/AboutBox.h"
#include "window/AppSetup.h"
#include "window/InputBlocker.h"
#include "window/tests/AboutBoxKeys.h"
#include "window/tests/Form1Harness.h"
#include "window/tests/ShowActive.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace zelqorin;

class InputBlockerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void blockedWhileADialogOfTheWindowShows();
    void keysForTheWindowUnderTheAboutBoxGoToTheBox_data();
    void keysForTheWindowUnderTheAboutBoxGoToTheBox();
    void nothingReachesTheWindowUnderTheAboutBox_data();
    void nothingReachesTheWindowUnderTheAboutBox();
    void aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt_data();
    void aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt();
};

// The application as the program sets it up: its accessible buttons ask the blocker too.
void InputBlockerTest::initTestCase()
{
    AppSetup::apply(*qApp);
}

// A window's own dialog blocks it while shown, and only it: not another window, not the dialog.
void InputBlockerTest::blockedWhileADialogOfTheWindowShows()
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    QWidget other;
    auto* dialog = new QDialog(&window);
    auto* inDialog = new QLineEdit(dialog);
    new InputBlocker(dialog);
    window.show();
    other.show();
    QVERIFY(!InputBlocker::isBlocked(nullptr));
    QVERIFY(!InputBlocker::isBlocked(field));
    dialog->show();
    QVERIFY(InputBlocker::isBlocked(field));
    QVERIFY(InputBlocker::isBlocked(&window));
    QVERIFY(!InputBlocker::isBlocked(&other));
    QVERIFY(!InputBlocker::isBlocked(inDialog));
    dialog->hide();
    QVERIFY(!InputBlocker::isBlocked(field));
}

void InputBlockerTest::keysForTheWindowUnderTheAboutBoxGoToTheBox_data()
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
void InputBlockerTest::keysForTheWindowUnderTheAboutBoxGoToTheBox()
{
    QFETCH(QString, under);
    QFETCH(Qt::Key, key);
    QFETCH(bool, closes);

    Form1Harness h;
    h.answerUnderTheAboutBox();
    if (QTest::currentTestFailed()) {
        return;
    }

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

void InputBlockerTest::nothingReachesTheWindowUnderTheAboutBox_data()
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
void InputBlockerTest::nothingReachesTheWindowUnderTheAboutBox()
{
    QFETCH(Input, input);

    Form1Harness h;
    h.answerUnderTheAboutBox();
    if (QTest::currentTestFailed()) {
        return;
    }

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

// The keys that close the box as it opens close it after the window was activated too.
void InputBlockerTest::aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt_data()
{
    addKeysThatCloseTheAboutBox();
}

// A click on the window under the box, the window manager's focus or Alt+Tab activate the window:
// the box takes the keyboard back, so its keys still close it.
void InputBlockerTest::aboutBoxTakesTheKeyboardBackFromTheWindowUnderIt()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    QFETCH(Qt::Key, key);

    Form1Harness h;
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

QTEST_MAIN(InputBlockerTest)
#include "InputBlockerTest.moc"

// What a screen reader is told of the labels' texts as a round is played: each new text once, the countdown never.
#include "window/AppSetup.h"
#include "window/tests/Form1Harness.h"
#include "window/TimerTicker.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace zelqorin;

namespace {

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

} // namespace

#define SKIP_UNLESS_A_SCREEN_READER_HEARS()                                                                     \
    if (!Listener::listening())                                                                                    \
    QSKIP("the toolkit tells a screen reader nothing here: run with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on X11")

class AnnouncerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aScreenReaderHearsEachNewTextOnceAndNotTheCountdown();
    void aScreenReaderHearsTheDigitsOnceThoughAnEarlyCheckShowsThemAgain();
};

// The application as the program sets it up: the labels' accessible roles come from its factory.
void AnnouncerTest::initTestCase()
{
    AppSetup::apply(*qApp);
}

// The digits when they show, each message as it appears and the verdict, once each, while the
// focus stays where the player left it; the countdown, a hundred changes a second, is not told.
void AnnouncerTest::aScreenReaderHearsEachNewTextOnceAndNotTheCountdown()
{
    SKIP_UNLESS_A_SCREEN_READER_HEARS();
    Listener listener;
    Form1Harness h;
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
void AnnouncerTest::aScreenReaderHearsTheDigitsOnceThoughAnEarlyCheckShowsThemAgain()
{
    SKIP_UNLESS_A_SCREEN_READER_HEARS();
    Listener listener;
    Form1Harness h;
    QTRY_COMPARE(Listener::heard, QStringList{QStringLiteral("Label2:スタートを押せば始まるよ～")});
    h.startRound("Option1(6)", QStringLiteral("123"));
    h.click(h.button("Command2"));
    QCOMPARE(h.label("Label1")->text(), QStringLiteral("123"));

    const QStringList expected{QStringLiteral("Label2:スタートを押せば始まるよ～"), QStringLiteral("Label2:数字を覚えて！！"),
                               QStringLiteral("Label1:123"), QStringLiteral("Label2:間違え")};
    QCOMPARE(Listener::heard, expected);
}

QTEST_MAIN(AnnouncerTest)
#include "AnnouncerTest.moc"

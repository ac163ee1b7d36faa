// The about box on its own, over a plain window: its text, its one button, its place, its kind of window, the keyboard, one box at a time.
#include "window/AboutBox.h"
#include "window/tests/AboutBoxKeys.h"
#include "window/AppSetup.h"
#include "window/tests/ShowActive.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <optional>

using namespace zelqorin;

namespace {

// The window a box opens over, about the size of the game's, shown with the keyboard.
struct Owner {
    QWidget window;

    Owner()
    {
        window.resize(452, 295);
        showActive(window);
    }
    ~Owner() { delete box(); }

    QMessageBox* box() { return window.findChild<QMessageBox*>(); }
};

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void textIsTwoLinesJoinedByALoneCarriageReturn();
    void showsTwoLinesAndOneButton();
    void standsInTheMiddleOfTheWindow();
    void isAUtilityWindowUnderKWinAlone_data();
    void isAUtilityWindowUnderKWinAlone();
    void takesTheKeyboard_data();
    void takesTheKeyboard();
    void opensAgainInThePassThatClosedIt();
};

// The application as the program sets it up: the box's face is the program's.
void AboutBoxTest::initTestCase()
{
    AppSetup::apply(*qApp);
}

void AboutBoxTest::textIsTwoLinesJoinedByALoneCarriageReturn()
{
    QCOMPARE(AboutBox::text().count(QChar(13)), 1);
    QVERIFY(!AboutBox::text().contains(QChar(10)));
    QVERIFY(AboutBox::text().startsWith(QStringLiteral("記憶ゲーム（ゼルコリン） zelqorin Ver,1.00") + QChar(13)));
}

void AboutBoxTest::showsTwoLinesAndOneButton()
{
    Owner owner;
    QMessageBox* box = AboutBox::open(&owner.window);
    QCOMPARE(box->parentWidget(), &owner.window);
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

    // OK closes it, and a closed box is gone.
    QPointer<QMessageBox> open(box);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(open.isNull());
}

void AboutBoxTest::standsInTheMiddleOfTheWindow()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    Owner owner;
    QMessageBox* box = AboutBox::open(&owner.window);
    QTRY_VERIFY(box->isVisible());
    // The middle of the client areas: a window manager draws both frames alike.
    const QWidget& window = owner.window;
    const auto offset = [&window, box] { return box->geometry().center() - window.geometry().center(); };
    QTRY_VERIFY2(offset().manhattanLength() <= 2, qPrintable(QStringLiteral("the box at %1,%2 %3x%4, the window at %5,%6 %7x%8")
                                                                 .arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height())
                                                                 .arg(window.x()).arg(window.y()).arg(window.width())
                                                                 .arg(window.height())));
}

void AboutBoxTest::isAUtilityWindowUnderKWinAlone_data()
{
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<bool>("utility");
    // KWin frames the toolkit's windows only where the toolkit's platform is X11.
    const bool x11 = QGuiApplication::platformName() == u"xcb";
    QTest::newRow("Plasma") << QByteArray("KDE") << x11;
    QTest::newRow("GNOME") << QByteArray("GNOME") << false;
    QTest::newRow("a desktop unsaid") << QByteArray() << false;
}

void AboutBoxTest::isAUtilityWindowUnderKWinAlone()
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
    Owner owner;
    QMessageBox* box = AboutBox::open(&owner.window);
    if (was) {
        qputenv("XDG_CURRENT_DESKTOP", *was);
    } else {
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->windowType(), utility ? Qt::Tool : Qt::Dialog);
    QCOMPARE(box->parentWidget(), &owner.window);
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(owner.box() == nullptr);
}

void AboutBoxTest::takesTheKeyboard_data()
{
    addKeysThatCloseTheAboutBox();
}

// Without a click first: the box has the keyboard as soon as it shows, and each of its keys closes it.
void AboutBoxTest::takesTheKeyboard()
{
    SKIP_WHERE_THE_COMPOSITOR_DECIDES();
    QFETCH(Qt::Key, key);

    Owner owner;
    AboutBox::open(&owner.window);
    QTRY_VERIFY(owner.box() != nullptr && owner.box()->isVisible());
    QTRY_VERIFY(owner.box()->isActiveWindow());
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == owner.box());
    QTest::keyClick(QApplication::focusWidget(), key);
    QTRY_VERIFY(owner.box() == nullptr);
}

void AboutBoxTest::opensAgainInThePassThatClosedIt()
{
    Owner owner;
    QMessageBox* first = AboutBox::open(&owner.window);
    QTRY_VERIFY(first->isVisible());
    QCOMPARE(AboutBox::open(&owner.window), first); // the open one is brought forward
    // Closed, and the menu item pressed before the closed box is deleted.
    first->close();
    QMessageBox* second = AboutBox::open(&owner.window);
    QVERIFY(second != first);
    QTRY_VERIFY(second->isVisible());
    QTRY_COMPARE(owner.window.findChildren<QMessageBox*>().size(), 1);
    QTest::keyClick(second, Qt::Key_Escape);
    QTRY_VERIFY(owner.box() == nullptr);
}

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"

// The application object as the desktop sees it: name, version, icon, and the toolkit's texts in Japanese.
#include "window/AppSetup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

using namespace zelqorin;

// Checks what AppSetup leaves behind in global state. initTestCase applies it once to the running
// application, and the tests of name, icon and toolkit texts then read the result, so they depend
// on that call but not on each other. The platform choice is tested apart, through environment
// variables alone: each row of its table builds a session, calls choosePlatform and puts the
// process's own variables back.
class AppSetupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppSetup::apply(*qobject_cast<QApplication*>(QCoreApplication::instance())); }
    void carriesNameVersionAndComment();
    void iconComesInEverySize();
    void toolkitTextsAreJapaneseWhateverTheLocale();
    void takesX11FirstOnGnomeAndPlasmaOverWayland_data();
    void takesX11FirstOnGnomeAndPlasmaOverWayland();
};

void AppSetupTest::carriesNameVersionAndComment()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("zelqorin"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("jp.wezota.zelqorin"));
    QCOMPARE(qApp->property("comment").toString(), QStringLiteral("表示された数字を覚えましょう"));
}

void AppSetupTest::iconComesInEverySize()
{
    const QIcon icon = AppSetup::icon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
    // Drawn at 64 pixels, not scaled up from 32: its strokes have sharp edges, no blur.
    const QImage image = icon.pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    // The ratio of 1.0 asks for 64 real pixels on any screen, so the loop below looks at the
    // drawing itself.
    QCOMPARE(image.size(), QSize(64, 64));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // RGB32 pixels read back fully opaque, as qRgb builds them, so whole values can be
            // compared. Only pure white, black and red pass: a smoothed edge such as (128, 128,
            // 128) fails and reports its place.
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 0, 0),
                     qPrintable(QStringLiteral("blurred at %1,%2").arg(x).arg(y)));
        }
    }
}

void AppSetupTest::toolkitTextsAreJapaneseWhateverTheLocale()
{
    // The test runs under LC_ALL=C, which Qt names "C" on Linux and Wine turns into en_US: a
    // locale, either way, whose own texts are not Japanese.
    QVERIFY2(QLocale::system().language() != QLocale::Japanese, qPrintable(QLocale::system().name()));

    QLineEdit answer;
    const std::unique_ptr<QMenu> menu(answer.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // An entry may carry its shortcut after a tab: "コピー(&C)", a tab and "Ctrl+C" come out
            // as "コピー(&C)".
            texts << action->text().section(u'\t', 0, 0); // without the shortcut
        }
    }
    QVERIFY2(texts.contains(QStringLiteral("コピー(&C)")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("貼り付け(&P)")), qPrintable(texts.join(u'|')));

    // The box is never shown; its button has its text as soon as it is built.
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

namespace {

// The session's variables that the choice reads, and the one it writes; unset where not given.
const char* const kSessionVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                         "XDG_CURRENT_DESKTOP"};

} // namespace

// A variable that a row leaves out is unset during the test. The "xcb;wayland" result is a list
// the toolkit tries in order, so Wayland remains as the fallback.
void AppSetupTest::takesX11FirstOnGnomeAndPlasmaOverWayland_data()
{
    QTest::addColumn<QStringList>("session"); // NAME=value
    QTest::addColumn<QString>("platform");    // QT_QPA_PLATFORM afterwards, "-" for unset

    const QStringList gnome{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME"};
    QTest::newRow("GNOME on Wayland") << gnome << "xcb;wayland";
    // XDG_CURRENT_DESKTOP is a list split by colons, so GNOME has to be found as one entry of it.
    // Together with the GNOMEish row below, this rules out both comparing the whole value and
    // searching for a substring.
    QTest::newRow("Ubuntu's GNOME") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland",
                                                   "XDG_CURRENT_DESKTOP=ubuntu:GNOME"}
                                    << "xcb;wayland";
    QTest::newRow("Plasma on Wayland") << QStringList{"DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland",
                                                      "XDG_CURRENT_DESKTOP=KDE"}
                                       << "xcb;wayland";
    // With no session type given, WAYLAND_DISPLAY is enough to count as Wayland.
    QTest::newRow("a session type unsaid, a compositor there")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=GNOME"} << "xcb;wayland";
    // This session would otherwise give "xcb;wayland"; a platform that is already set must come
    // through unchanged.
    QTest::newRow("the player's own choice") << QStringList(gnome) + QStringList{"QT_QPA_PLATFORM=wayland"} << "wayland";
    QTest::newRow("no X11 beside Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland",
                                                          "XDG_CURRENT_DESKTOP=GNOME"}
                                           << "-";
    QTest::newRow("GNOME on X11") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME"} << "-";
    // A session type of x11 outweighs WAYLAND_DISPLAY, the reverse of the row where the type is
    // missing.
    QTest::newRow("GNOME on X11 with a stray compositor")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME"} << "-";
    QTest::newRow("sway") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1", "XDG_SESSION_TYPE=wayland",
                                         "XDG_CURRENT_DESKTOP=sway"}
                          << "-";
    QTest::newRow("a desktop named like GNOME") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0",
                                                               "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOMEish"}
                                                << "-";
    QTest::newRow("no desktop named") << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "XDG_SESSION_TYPE=wayland"}
                                      << "-";
}

void AppSetupTest::takesX11FirstOnGnomeAndPlasmaOverWayland()
{
    QFETCH(QStringList, session);
    QFETCH(QString, platform);

    // The optional keeps a variable that was unset apart from one set to an empty value, so each
    // can be restored exactly.
    QList<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : kSessionVariables) {
        saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        // Cleared so that the desktop the test happens to run on cannot leak into the row.
        qunsetenv(name);
    }
    for (const QString& setting : session) {
        // Splits at the first equals sign only: the value is everything after it, further equals
        // signs included.
        qputenv(setting.section(u'=', 0, 0).toLatin1().constData(), setting.section(u'=', 1).toUtf8());
    }

    AppSetup::choosePlatform();
    // An empty value would show as an empty string here, not as "-", so a row expecting "-" really
    // demands that the variable be unset.
    const QString chosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qEnvironmentVariable("QT_QPA_PLATFORM") : "-";

    // Restored before the comparison, since a failing QCOMPARE returns from the function at once
    // and would leave this row's session to whatever runs next.
    for (const auto& [name, value] : saved) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    QCOMPARE(chosen, platform);
}

// Builds a QApplication, as the widgets need; initTestCase dereferences its cast to that type,
// which a plain core application would turn into null.
QTEST_MAIN(AppSetupTest)
#include "AppSetupTest.moc"

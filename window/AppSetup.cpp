// Setting up the application object: names, face, accessible buttons and the toolkit's Japanese texts; and the icon.
#include "window/AppSetup.h"

#include "window/Announcer.h"
#include "window/JapaneseFonts.h"
#include "window/ButtonAccessible.h"
#include "window/Version.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

namespace zelqorin {

void AppSetup::choosePlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    // The session says Wayland by its type, or by a compositor's socket where it does not say.
    const QByteArray type = qgetenv("XDG_SESSION_TYPE");
    if (type != "wayland" && (!type.isEmpty() || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        return;
    }
    // "ubuntu:GNOME", "GNOME-Classic:GNOME", "KDE": a list, most specific first.
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    if (desktops.contains("GNOME") || desktops.contains("KDE")) {
        // Xwayland started on demand can still fail to come up: Wayland is the second choice.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

void AppSetup::apply(QApplication& app)
{
    QApplication::setApplicationName(QLatin1String(version::kInternalName));
    QApplication::setApplicationVersion(QLatin1String(version::kNumber));
    // Lets a Wayland compositor match the window to its desktop entry, and so to its icon.
    QApplication::setDesktopFileName(QLatin1String(version::kDesktopFileName));
    app.setProperty("comment", QString::fromUtf8(version::kComment));
    // The menu bar and the about box speak Japanese too; give them a face made for it.
    QApplication::setFont(JapaneseFonts::font(JapaneseFonts::gothicFamily(), 9, false));

    // After the application object, which installs the toolkit's own: the last installed is asked first.
    QAccessible::installFactory(ButtonAccessible::factory);
    QAccessible::installFactory(Announcer::factory);

    // The menu bar stays in the window on every desktop, never in a panel: with this said before
    // the bar is made, Qt does not ask the session bus for a panel menu's registrar at start-up.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);

    // The game is Japanese whatever the locale, so the toolkit's buttons and menus are too.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

QIcon AppSetup::icon()
{
    QIcon icon;
    // The 16-colour picture at its own size; the other sizes are drawn from the same design.
    for (const int size : version::kIconSizes) {
        icon.addFile(size == 32 ? QStringLiteral(":/icons/zelqorin.xpm")
                                : QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(version::kDesktopFileName)).arg(size),
                     QSize(size, size));
    }
    return icon;
}

} // namespace zelqorin

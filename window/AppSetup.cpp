// Setting up the application object: names, face, look, accessible buttons and the toolkit's Japanese texts; and the icon.
#include "window/AppSetup.h"

#include "window/Announcer.h"
#include "window/JapaneseFonts.h"
#include "window/ButtonAccessible.h"
#include "window/Version.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>
#include <QtGlobal>

namespace zelqorin {

namespace {

// The light grey controls of the window as drawn, in every colour group, whatever the desktop's
// colour scheme: a dark scheme (Breeze Dark, Adwaita-dark) would paint the option circles, the
// frames and the buttons dark grey on the window's black, where they all but vanish. Every role
// is set, so that the desktop's palette, and its changes later, reach no part of it.
QPalette designPalette()
{
    const QColor disabledText(190, 190, 190);
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor& color, const QColor& disabled) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    const auto setAll = [&set](QPalette::ColorRole role, const QColor& color) { set(role, color, color); };
    set(QPalette::WindowText, Qt::black, disabledText);
    setAll(QPalette::Button, QColor(239, 239, 239));
    setAll(QPalette::Light, Qt::white);
    setAll(QPalette::Midlight, QColor(202, 202, 202));
    set(QPalette::Dark, QColor(159, 159, 159), disabledText);
    setAll(QPalette::Mid, QColor(184, 184, 184));
    set(QPalette::Text, Qt::black, disabledText);
    setAll(QPalette::BrightText, Qt::white);
    set(QPalette::ButtonText, Qt::black, disabledText);
    set(QPalette::Base, Qt::white, QColor(239, 239, 239));
    setAll(QPalette::Window, QColor(239, 239, 239));
    set(QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177));
    set(QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145));
    setAll(QPalette::HighlightedText, Qt::white);
    setAll(QPalette::Link, Qt::blue);
    setAll(QPalette::LinkVisited, Qt::magenta);
    setAll(QPalette::AlternateBase, QColor(247, 247, 247));
    setAll(QPalette::NoRole, Qt::black);
    setAll(QPalette::ToolTipBase, QColor(255, 255, 220));
    setAll(QPalette::ToolTipText, Qt::black);
    setAll(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    return palette;
}

} // namespace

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
    JapaneseFonts::addShippedFaces();
    QApplication::setFont(JapaneseFonts::font(JapaneseFonts::gothicFamily(), 9, false));
    // One style and one palette on every desktop: the desktop's own style (Breeze, a GTK theme's
    // look) draws the circles, frames and buttons in its scheme's colours, dark ones among them.
    // Fusion's own palette is no help either: under a dark desktop it is dark too.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(designPalette());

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

// How the application object presents the game: its name, version, icon, face, look and language.
#pragma once

#include <QIcon>

class QApplication;

namespace zelqorin {

class AppSetup {
public:
    // Before the application object: in a GNOME or Plasma session on Wayland that also offers X11
    // (DISPLAY), and unless the player chose a platform, the game takes the X11 one first, with
    // Wayland still behind it. Natively on those two the about box is no dialog of the window:
    // GNOME Shell places it as a window of its own and Qt draws its frame, with every button and
    // its caption cut short. Through X11 GNOME Shell frames it as a dialog of the window, and KWin
    // as it does on X11 (see AboutBox for its minimise button).
    static void choosePlatform();

    // Names and versions the application, gives it a Japanese face and the same look on every
    // desktop whatever its theme, lets screen readers press buttons and choose options, and
    // loads the toolkit's own Japanese texts whatever the user's locale.
    static void apply(QApplication& app);

    // Every size the icon is drawn at, so it stays sharp at any scale. Drawing them all for the
    // desktop takes longer than anything else before the window appears, so main gives the
    // application its icon once the window is up.
    static QIcon icon();
};

} // namespace zelqorin

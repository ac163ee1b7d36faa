// How the application object presents the game: its name, version, icon, face, look and language.
#pragma once

#include <QIcon>

class QApplication;

namespace zelqorin {

class AppSetup {
public:
    // Names and versions the application, gives it a Japanese face and the same look on every
    // desktop whatever its theme, lets screen readers press
    // buttons and choose options, and loads the toolkit's own Japanese texts whatever the
    // user's locale.
    static void apply(QApplication& app);

    // Every size the icon is drawn at, so it stays sharp at any scale. Drawing them all for the
    // desktop takes longer than anything else before the window appears, so main gives the
    // application its icon once the window is up.
    static QIcon icon();
};

} // namespace zelqorin

// The Japanese faces the window asks for, and how a face is narrowed until a caption fits its control.
#pragma once

#include <QFont>
#include <QStringList>

namespace zelqorin {

class JapaneseFonts {
public:
    // The proportional Gothic (sans) and Mincho (serif) faces: MS P Gothic and MS P Mincho where
    // installed, else Debian's IPA P faces, else any face that shows Japanese.
    static QString gothicFamily();
    static QString minchoFamily();

    static QFont font(const QString& family, int pointSize, bool boldItalic);
    // The installed face that stands for a face the window's design names: the Mincho for MS P
    // Mincho, the Gothic for any other.
    static QFont forDesign(const QFont& designed);

    // Where the system lacks either MS face, adds for this program alone the faces that ship in
    // the fonts folder beside the executable, as on Windows (the IPA P faces); on Linux the
    // package depends on Debian's fonts instead, and there is no such folder.
    static void addShippedFaces();

    // The font, condensed as little as needed for every text to fit in width pixels.
    static QFont fitted(QFont font, const QStringList& texts, int width);
};

} // namespace zelqorin

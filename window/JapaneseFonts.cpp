// Finding the faces by any of their names, and narrowing a face step by step until the widest text fits.
#include "window/JapaneseFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace zelqorin {

namespace {

QString firstInstalled(const QStringList& wanted)
{
    // The font database lists each face under the name of the user's language ("IPA Pゴシック"
    // under a Japanese locale) and knows its other names as aliases. The list is cheap to read;
    // telling an alias runs fontconfig's whole configuration over the name, some million
    // instructions, so aliases are asked for only when no wanted name is listed.
    const QStringList listed = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (listed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    for (const QString& family : wanted) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    return japanese.isEmpty() ? wanted.first() : japanese.first();
}

// The width in pixels the text takes, italic overhang included.
int textWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// Each face by its Japanese name and its Latin one, as either may be the one listed; the first
// is the face itself, by the name the window's design gives it.
QStringList gothicFaces()
{
    return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPA Pゴシック"),
            QStringLiteral("IPAPGothic"), QStringLiteral("IPAゴシック"), QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans CJK JP")};
}

QStringList minchoFaces()
{
    return {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"), QStringLiteral("IPA P明朝"),
            QStringLiteral("IPAPMincho"), QStringLiteral("IPA明朝"), QStringLiteral("IPAMincho"),
            QStringLiteral("Noto Serif CJK JP")};
}

} // namespace

QString JapaneseFonts::gothicFamily()
{
    return firstInstalled(gothicFaces());
}

QString JapaneseFonts::minchoFamily()
{
    return firstInstalled(minchoFaces());
}

QFont JapaneseFonts::forDesign(const QFont& designed)
{
    const bool mincho = minchoFaces().contains(designed.family());
    return font(mincho ? minchoFamily() : gothicFamily(), designed.pointSize(), designed.bold() && designed.italic());
}

void JapaneseFonts::addShippedFaces()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!folder.exists()) {
        return;
    }
    const QStringList listed = QFontDatabase::families();
    const bool gothic = listed.contains(QStringLiteral("ＭＳ Ｐゴシック")) || listed.contains(QStringLiteral("MS PGothic"));
    const bool mincho = listed.contains(QStringLiteral("ＭＳ Ｐ明朝")) || listed.contains(QStringLiteral("MS PMincho"));
    if (gothic && mincho) {
        return;
    }
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        QFontDatabase::addApplicationFont(folder.filePath(file));
    }
}

QFont JapaneseFonts::font(const QString& family, int pointSize, bool boldItalic)
{
    QFont font(family, pointSize);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

QFont JapaneseFonts::fitted(QFont font, const QStringList& texts, int width)
{
    const auto widest = [&texts](const QFont& candidate) {
        int widestText = 0;
        for (const QString& text : texts) {
            widestText = std::max(widestText, textWidth(candidate, text));
        }
        return widestText;
    };
    // The faces that stand in for the MS ones have wider digits: narrow them, in steps of 2 %
    // down to half, to the widest stretch at which the texts fit. Each stretch tried loads a face
    // of its own, so start from where the width says the fit lies and step from there.
    const int natural = widest(font);
    if (natural <= width) {
        return font;
    }
    const auto fits = [&](int stretch) {
        font.setStretch(stretch);
        return widest(font) <= width;
    };
    int stretch = std::clamp(100 * width / natural / 2 * 2, 50, 98);
    if (fits(stretch)) {
        while (stretch < 98 && fits(stretch + 2)) {
            stretch += 2;
        }
    } else {
        while (stretch > 50 && !fits(stretch - 2)) {
            stretch -= 2;
        }
        stretch = std::max(stretch - 2, 50);
    }
    font.setStretch(stretch);
    return font;
}

} // namespace zelqorin

// The window's look as the design gives it: each control's face, size, weight, italics, alignment, border and colours, read off the controls as built and drawn.
#include "window/AppSetup.h"
#include "game/tests/FakeClock.h"
#include "game/tests/FakeRandom.h"
#include "window/tests/FakeSound.h"
#include "window/Form1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace zelqorin;

namespace {

// The two faces the design names, and the window's default face, which the controls that name
// none take.
enum class Face { Gothic, Mincho, WindowDefault };

} // namespace

Q_DECLARE_METATYPE(Face)

namespace {

// Each named face, with the face Debian ships in its place, made to the same metrics:
// proportional both, as the "P" in their names says. Either may be listed under its Japanese
// name or its Latin one, by the locale.
QStringList namesOf(Face face)
{
    if (face == Face::Gothic) {
        return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPA Pゴシック"),
                QStringLiteral("IPAPGothic")};
    }
    return {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"), QStringLiteral("IPA P明朝"),
            QStringLiteral("IPAPMincho")};
}

// A window on fakes, shown and on the screen, where its faces are fitted.
struct Shown {
    FakeClock clock;
    FakeRandom random;
    FakeSound sound;
    Form1 window{clock, random, sound};

    Shown()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
    }

    QWidget* control(const QString& name)
    {
        auto* found = window.findChild<QWidget*>(name);
        if (found == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return found;
    }
};

// The control drawn as it stands, and drawn with its caption taken away.
QImage drawn(QWidget* widget)
{
    return widget->grab().toImage();
}

QImage drawnWithout(QWidget* widget)
{
    const QString caption = widget->property("text").toString();
    widget->setProperty("text", QString());
    QImage image = drawn(widget);
    widget->setProperty("text", caption);
    return image;
}

// How much ink the caption lays down (the change of lightness, summed over the pixels) and how it
// leans: the change of its ink's left-right place per pixel down, less for a face that leans right.
struct Stroke {
    double weight = 0;
    double lean = 0;
};

Stroke stroke(const QImage& with, const QImage& without)
{
    double weight = 0, sumX = 0, sumY = 0, sumXY = 0, sumYY = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const double w = std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y)));
            weight += w;
            sumX += w * x;
            sumY += w * y;
            sumXY += w * x * y;
            sumYY += w * y * y;
        }
    }
    if (weight == 0) {
        return {};
    }
    const double meanX = sumX / weight, meanY = sumY / weight;
    const double covariance = sumXY / weight - meanX * meanY;
    const double variance = sumYY / weight - meanY * meanY;
    return {weight, covariance / variance};
}

// The control's caption drawn in the face it has, or in that face changed.
Stroke strokeIn(QWidget* widget, const QFont& font)
{
    const QFont own = widget->font();
    widget->setFont(font);
    const Stroke drawnIn = stroke(drawn(widget), drawnWithout(widget));
    widget->setFont(own);
    return drawnIn;
}

// Where the caption's ink lies: the pixels that differ between the two drawings.
QRect ink(const QImage& with, const QImage& without)
{
    QRect found;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

} // namespace

class Form1LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void faces_data();
    void faces();
    void alignment_data();
    void alignment();
    void colours_data();
    void colours();
    void borders_data();
    void borders();
    void drawnBoldAndItalic_data();
    void drawnBoldAndItalic();
    void theTimeKeepsItsFaceInRed();
    void aMessageIsNarrowedOnlyIfItWouldNotFitWhole();
};

void Form1LookTest::initTestCase()
{
    AppSetup::apply(*qApp);
    // Positions and sizes in the design are pixels at 15 twips a pixel: 96 dots an inch.
    QCOMPARE(QWidget().logicalDpiY(), 96);
}

void Form1LookTest::faces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Face>("face");
    QTest::addColumn<int>("points"); // 0: the window's own size
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("Label2, the message: the window's face") << "Label2" << Face::WindowDefault << 0 << false << false;
    QTest::newRow("Label1, the digits: Gothic 24 pt bold italic") << "Label1" << Face::Gothic << 24 << true << true;
    const QStringList digitCaptions{"21", "18", "15", "12", "9", "6", "3"};
    for (int i = 0; i < 7; ++i) {
        QTest::addRow("Option1(%d), \"%s\": the window's face", i, qPrintable(digitCaptions[i]))
            << QStringLiteral("Option1(%1)").arg(i) << Face::WindowDefault << 0 << false << false;
    }
    QTest::newRow("Label3, the time: Gothic 24 pt bold italic") << "Label3" << Face::Gothic << 24 << true << true;
    QTest::newRow("Command1, START: Mincho 12 pt bold italic") << "Command1" << Face::Mincho << 12 << true << true;
    QTest::newRow("Command2, the check: Mincho 12 pt bold italic") << "Command2" << Face::Mincho << 12 << true << true;
    const QStringList difficultyCaptions{"やさしい", "普通", "難しい"};
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("Option2(%d), %s: the window's face", i, qPrintable(difficultyCaptions[i]))
            << QStringLiteral("Option2(%1)").arg(i) << Face::WindowDefault << 0 << false << false;
    }
    QTest::newRow("Text1, the answer: Gothic 24 pt bold italic") << "Text1" << Face::Gothic << 24 << true << true;
}

// The face as asked for and as the font database matched it: a stand-in of other metrics would
// be narrowed to fit (a stretch the face is drawn at), never made smaller or lighter.
void Form1LookTest::faces()
{
    QFETCH(QString, name);
    QFETCH(Face, face);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    Shown shown;
    const QFont font = shown.control(name)->font();
    const QFontInfo matched(font);
    const QFont windows = shown.window.centralWidget()->font();
    if (face == Face::WindowDefault) {
        // The window's default face is the one every control takes unless told otherwise: the
        // application's, which the menu bar and the about box show too.
        QCOMPARE(windows.family(), QApplication::font().family());
        QCOMPARE(windows.pointSizeF(), QApplication::font().pointSizeF());
        QCOMPARE(font.family(), windows.family());
        QCOMPARE(matched.family(), QFontInfo(windows).family());
        points = windows.pointSize();
        // Which face that is the design leaves open, as long as it shows Japanese.
        QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).contains(matched.family()), qPrintable(matched.family()));
    } else {
        const QStringList names = namesOf(face);
        const QStringList listed = QFontDatabase::families();
        if (std::none_of(names.begin(), names.end(), [&listed](const QString& n) { return listed.contains(n); })) {
            QSKIP(qPrintable(QStringLiteral("none of %1 is installed").arg(names.join(u", "))));
        }
        QVERIFY2(names.contains(matched.family()), qPrintable(matched.family()));
    }
    QCOMPARE(font.pointSizeF(), qreal(points));
    QCOMPARE(matched.pointSizeF(), qreal(points));
    QCOMPARE(matched.pixelSize(), qRound(points * 96 / 72.0));
    QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
    QCOMPARE(matched.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(matched.italic(), italic);
    QCOMPARE(font.underline() || font.strikeOut() || font.overline(), false);
}

void Form1LookTest::alignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Qt::Alignment>("alignment");

    QTest::newRow("Label2, the message: centred") << "Label2" << "スタートを押せば始まるよ～" << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Label1, three digits: centred") << "Label1" << "012" << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Label1, 21 digits: centred") << "Label1" << "012345678012345678012" << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Label3, TIME: left") << "Label3" << "TIME" << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("Label3, a limit: left") << "Label3" << "1.00" << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("Text1, an answer: centred") << "Text1" << "123" << Qt::Alignment(Qt::AlignHCenter);
}

// As set, and as drawn: the caption's ink stands in the middle, or on the left, of the control.
void Form1LookTest::alignment()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(Qt::Alignment, alignment);

    Shown shown;
    QWidget* widget = shown.control(name);
    if (name == u"Text1") {
        widget->setEnabled(true);
    }
    widget->setProperty("text", caption);
    QCOMPARE(widget->property("alignment").value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, alignment);

    const QImage with = drawn(widget);
    const QRect at = ink(with, drawnWithout(widget));
    QVERIFY2(!at.isEmpty(), "the caption drew nothing");
    const int left = at.left();
    const int right = with.width() - 1 - at.right();
    const QString where = QStringLiteral("ink from %1 to %2 of %3").arg(at.left()).arg(at.right()).arg(with.width());
    // Centred within a few pixels, which an italic's slant takes from one side; on the left, past
    // the border and the indent.
    const int pixels = qCeil(with.devicePixelRatio());
    if (alignment == Qt::AlignHCenter) {
        QVERIFY2(std::abs(left - right) <= 12 * pixels, qPrintable(where));
    } else {
        // A caption that nearly fills the control stands as far from either edge: on the left, it
        // starts where its first character alone does.
        widget->setProperty("text", caption.left(1));
        const QRect first = ink(drawn(widget), drawnWithout(widget));
        QVERIFY2(left <= 16 * pixels && left == first.left(),
                 qPrintable(QStringLiteral("%1; the first character alone from %2").arg(where).arg(first.left())));
    }
}

void Form1LookTest::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("foreground"); // invalid: the application's default
    QTest::addColumn<QColor>("background"); // invalid: left to the implementer

    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    QTest::newRow("Label2: white on black") << "Label2" << white << black;
    QTest::newRow("Label1: white on black") << "Label1" << white << black;
    for (int i = 0; i < 7; ++i) {
        QTest::addRow("Option1(%d): white on black", i) << QStringLiteral("Option1(%1)").arg(i) << white << black;
    }
    QTest::newRow("Label3: white on black") << "Label3" << white << black;
    // A push button's background is the toolkit's to draw: the design leaves it open.
    QTest::newRow("Command1: the default text") << "Command1" << QColor() << QColor();
    QTest::newRow("Command2: the default text") << "Command2" << QColor() << QColor();
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("Option2(%d): white on black", i) << QStringLiteral("Option2(%1)").arg(i) << white << black;
    }
    QTest::newRow("Text1: white on black") << "Text1" << white << black;
}

// The text colour in the palette the control draws with, whether the window is active or not;
// the background as drawn, in the middle of the control with its caption taken away.
void Form1LookTest::colours()
{
    QFETCH(QString, name);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    Shown shown;
    QWidget* widget = shown.control(name);
    if (!foreground.isValid()) {
        foreground = QApplication::palette().color(QPalette::Active, widget->foregroundRole());
    }
    // The answer box takes its text when it is open.
    if (name == u"Text1") {
        widget->setEnabled(true);
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(widget->palette().color(group, widget->foregroundRole()), foreground);
    }
    if (background.isValid()) {
        const QImage image = drawnWithout(widget);
        const QPoint middle = image.rect().center();
        QCOMPARE(QColor(image.pixel(middle)), background);
        // Open or closed, the answer box stays black.
        if (name == u"Text1") {
            widget->setEnabled(false);
            const QImage closed = drawnWithout(widget);
            QCOMPARE(QColor(closed.pixel(middle)), background);
        }
    }
}

void Form1LookTest::borders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width"); // 0: no border

    QTest::newRow("Label2, the message: none") << "Label2" << 0;
    QTest::newRow("Label1, the digits: a single line") << "Label1" << 1;
    QTest::newRow("Label3, the time: a single line") << "Label3" << 1;
}

void Form1LookTest::borders()
{
    QFETCH(QString, name);
    QFETCH(int, width);

    Shown shown;
    auto* frame = qobject_cast<QFrame*>(shown.control(name));
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->frameWidth(), width);
    QCOMPARE(frame->frameShape() == QFrame::NoFrame, width == 0);
}

void Form1LookTest::drawnBoldAndItalic_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // empty: the control's own

    QTest::newRow("Label1, 21 digits") << "Label1" << "012345678012345678012";
    QTest::newRow("Label3, TIME") << "Label3" << "TIME";
    QTest::newRow("Command1, START/RESTART") << "Command1" << QString();
    QTest::newRow("Command2, 答え合わせ") << "Command2" << QString();
    QTest::newRow("Text1, an answer") << "Text1" << "012345678";
}

// Bold and italic as drawn, not only as asked for: a face with no bold or italic of its own is
// emboldened and slanted by the font engine, at whatever width the control narrows it to. Bold
// lays down more ink than the same face regular; italic leans it right, by about a fifth of a
// pixel per pixel down, against the same face upright.
void Form1LookTest::drawnBoldAndItalic()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);

    Shown shown;
    QWidget* widget = shown.control(name);
    if (name == u"Text1") {
        widget->setEnabled(true);
    }
    if (!caption.isEmpty()) {
        widget->setProperty("text", caption);
    }
    const QFont face = widget->font();
    QFont regular = face;
    regular.setBold(false);
    QFont upright = face;
    upright.setItalic(false);

    const Stroke asDrawn = strokeIn(widget, face);
    const Stroke thin = strokeIn(widget, regular);
    const Stroke straight = strokeIn(widget, upright);
    const QString measured = QStringLiteral("ink %1, regular %2; lean %3, upright %4 (stretch %5)")
                                 .arg(asDrawn.weight)
                                 .arg(thin.weight)
                                 .arg(asDrawn.lean, 0, 'f', 3)
                                 .arg(straight.lean, 0, 'f', 3)
                                 .arg(face.stretch());
    QVERIFY2(asDrawn.weight > 1.15 * thin.weight, qPrintable(measured));
    QVERIFY2(asDrawn.lean < straight.lean - 0.1, qPrintable(measured));
}

// The red of the last seconds changes the colour alone: the face, its size and the alignment stay.
void Form1LookTest::theTimeKeepsItsFaceInRed()
{
    Shown shown;
    auto* label3 = static_cast<QLabel*>(shown.control(QStringLiteral("Label3")));
    const QFont before = label3->font();
    shown.window.setLabel3ForeColor(kRed);
    shown.window.setLabel3Caption("2.5");
    QCOMPARE(label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(label3->font(), before);
    QCOMPARE(label3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Every message of the game fits the message line whole in the faces installed here. A face of
// wider glyphs (a stand-in for the design's, which may be any that shows Japanese) would not fit
// the longest: a longer message stands in for that case. It is narrowed, on its own; a message
// that fits stays at the face's own width, before and after.
void Form1LookTest::aMessageIsNarrowedOnlyIfItWouldNotFitWhole()
{
    Shown shown;
    auto* label2 = static_cast<QLabel*>(shown.control(QStringLiteral("Label2")));
    const auto unstretched = [label2] {
        return label2->font().stretch() == QFont::AnyStretch || label2->font().stretch() == QFont::Unstretched;
    };
    QVERIFY2(unstretched(), qPrintable(QString::number(label2->font().stretch())));

    const QString longer = QStringLiteral("下の枠に数字を入れたら「答え合わせ」を押してください");
    QVERIFY(QFontMetrics(label2->font()).horizontalAdvance(longer) > label2->width());
    shown.window.setLabel2Caption(longer.toStdString());
    QCOMPARE(label2->text(), longer);
    const QImage with = drawn(label2);
    const QRect at = ink(with, drawnWithout(label2));
    QVERIFY2(at.left() > 0 && at.right() < with.width() - 1,
             qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(at.left()).arg(at.right()).arg(with.width())));
    const QFont narrowed = label2->font();
    QVERIFY(!unstretched());

    shown.window.setLabel2Caption("間違え");
    QVERIFY2(unstretched(), qPrintable(QString::number(label2->font().stretch())));
    shown.window.setLabel2Caption(longer.toStdString());
    QCOMPARE(label2->font(), narrowed);
}

QTEST_MAIN(Form1LookTest)
#include "Form1LookTest.moc"

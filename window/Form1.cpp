// Building Form1's controls at their places, with their faces and colours, and the display operations the game calls.
#include "window/Form1.h"

#include "window/AboutBox.h"
#include "window/Announcer.h"
#include "window/AnswerBox.h"
#include "window/JapaneseFonts.h"
#include "window/WindowWatch.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>

namespace zelqorin {

namespace {

QColor toQColor(Color color)
{
    return {color.red, color.green, color.blue};
}

// Only a change of text reaches the widget: the ticker asks a thousand times a second, so the
// text is compared as it comes, in UTF-8, with no string made for it. True if it changed.
bool setCaption(QLabel* label, const std::string& text)
{
    const QUtf8StringView caption(text);
    if (QAnyStringView::equal(label->text(), caption)) {
        return false;
    }
    label->setText(caption.toString());
    return true;
}

// A spoken label is marked before it joins the window, where a screen reader first learns of it.
QLabel* makeLabel(QWidget* form, const char* name, QRect geometry, Qt::Alignment alignment, bool bordered,
                  QWidget* spokenIn = nullptr)
{
    auto* label = new QLabel;
    if (spokenIn != nullptr) {
        Announcer::speakFor(label, spokenIn);
    }
    label->setParent(form);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (bordered) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
    }
    return label;
}

QPushButton* makeButton(QWidget* form, const char* name, const QString& caption, QRect geometry)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

int contentWidth(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

int contentWidth(const QLabel* label)
{
    const int indent = label->indent() >= 0 ? label->indent() : 0;
    return label->contentsRect().width() - ((label->alignment() & Qt::AlignHCenter) ? 0 : indent);
}

int contentWidth(const QRadioButton* option)
{
    const QStyle* style = option->style();
    // Less a pixel on the right, where a glyph's antialiased edge would otherwise be cut.
    return option->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option)
        - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option) - 1;
}

int contentWidth(const QLineEdit* edit)
{
    // The frame and the text margins that QLineEdit keeps on either side.
    return edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
}

QRadioButton* makeOption(QWidget* form, const QString& name, const QString& caption, QRect geometry)
{
    auto* option = new QRadioButton(caption, form);
    option->setObjectName(name);
    option->setGeometry(geometry);
    return option;
}

// The widest texts the number display and the answer box must show whole.
QStringList twentyOneDigits()
{
    QStringList texts;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        texts << QString(21, QChar(digit));
    }
    return texts;
}

} // namespace

Form1::Form1(Clock& clock, RandomSource& random, SoundInterface& sound, QWidget* parent)
    : QMainWindow(parent), Timer1(this), game_(*this, Timer1, clock, random, sound)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    buildControls();
    describeControls();
    buildMenus();
    chainTabOrder();

    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(kClientArea.adjusted(0, -menuHeight, 0, 0));
    Command1->setFocus();
    new WindowWatch(this, &QCoreApplication::quit);

    connect(&Timer1, &TimerTicker::ticked, this, [this] { game_.timer1Timer(); });
    connect(Command1, &QPushButton::clicked, this, [this] { game_.command1Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { game_.command2Click(); });
    for (int index = 0; index < static_cast<int>(Option1.size()); ++index) {
        connect(Option1[static_cast<std::size_t>(index)], &QRadioButton::clicked, this,
                [this, index] { game_.option1Click(index); });
    }
    for (int index = 0; index < static_cast<int>(Option2.size()); ++index) {
        connect(Option2[static_cast<std::size_t>(index)], &QRadioButton::clicked, this,
                [this, index] { game_.option2Click(index); });
    }
    connect(SOFT, &QAction::triggered, this, [this] { AboutBox::open(this); });
    connect(ENDD, &QAction::triggered, qApp, &QCoreApplication::quit);

    game_.load();
}

void Form1::buildControls()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    const QString gothic = JapaneseFonts::gothicFamily();
    form->setFont(JapaneseFonts::font(gothic, 9, false));
    setCentralWidget(form);

    // The two labels whose texts a screen reader announces, in an area of their own that covers
    // them and nothing else: the places below are the design's, in the client area.
    constexpr QPoint areaPlace{32, 40};
    auto* spoken = new QWidget;
    Announcer::speakFor(nullptr, spoken);
    spoken->setParent(form);
    spoken->setObjectName(QStringLiteral("messages"));
    spoken->setGeometry(QRect(areaPlace, QSize(385, 73)));
    Label2 = makeLabel(spoken, "Label2", QRect(112, 40, 217, 17).translated(-areaPlace), Qt::AlignHCenter, false,
                       spoken);
    label2Font_ = form->font();
    Label2->setText(QStringLiteral("スタートを押せば始まるよ～"));

    Label1 = makeLabel(spoken, "Label1", QRect(32, 80, 385, 33).translated(-areaPlace), Qt::AlignHCenter, true,
                       spoken);

    const QStringList digitCaptions{"21", "18", "15", "12", "9", "6", "3"};
    const int optionLeft[]{32, 96, 160, 224, 280, 328, 376};
    for (std::size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = makeOption(form, QStringLiteral("Option1(%1)").arg(i), digitCaptions[static_cast<int>(i)],
                                {optionLeft[i], 120, i < 3 ? 41 : 33, 12});
    }

    Label3 = makeLabel(form, "Label3", {32, 136, 89, 33}, Qt::AlignLeft, true);
    Label3->setIndent(3);
    Label3->setText(QStringLiteral("TIME"));
    Label3->installEventFilter(this);

    // The ideographic space closing the caption is part of it.
    Command1 = makeButton(form, "Command1", QStringLiteral("START/RESTART　"), {128, 136, 177, 33});
    Command2 = makeButton(form, "Command2", QStringLiteral("答え合わせ"), {312, 136, 105, 33});

    const QStringList difficultyCaptions{"やさしい", "普通", "難しい"};
    const int difficultyLeft[]{320, 200, 64};
    for (std::size_t i = 0; i < Option2.size(); ++i) {
        Option2[i] = makeOption(form, QStringLiteral("Option2(%1)").arg(i), difficultyCaptions[static_cast<int>(i)],
                                {difficultyLeft[i], 176, 89, 17});
    }
    Option2[1]->setChecked(true);

    Text1 = new AnswerBox(form);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(32, 200, 385, 42);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setEnabled(false);
    QPalette boxPalette = Text1->palette();
    boxPalette.setColor(QPalette::Base, Qt::black);
    boxPalette.setColor(QPalette::Text, Qt::white);
    boxPalette.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    // The style draws the box's outline from the window colour; on black it would vanish.
    boxPalette.setColor(QPalette::Window, QColor(160, 160, 160));
    Text1->setPalette(boxPalette);

    // The faces are fitted to the captions once the window is on the screen (fitFaces).
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!facesFitted_ && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The window's first exposure, before its first frame is drawn: the window is already on
    // the screen, and the frame shows the fitted faces.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !facesFitted_) {
        facesFitted_ = true;
        windowHandle()->removeEventFilter(this);
        fitFaces();
        QTimer::singleShot(0, this, &Form1::warmGlyphs);
        // The first message is there before the window shows: a screen reader hears it once the
        // window is up, after the window's own name.
        QTimer::singleShot(0, Label2, [label = Label2] { Announcer::announce(label); });
    }
    // Whoever changed Label3's palette, the colour kept is the one it now shows.
    if (watched == Label3 && event->type() == QEvent::PaletteChange) {
        label3ForeColor_ = Label3->palette().color(QPalette::WindowText);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::fitFaces()
{
    // Finding the Mincho face and measuring captions loads the faces and shapes the texts: the
    // longest steps before the first frame. Done here, they no longer hold back the window's
    // appearing.
    const QFont large = JapaneseFonts::font(label2Font_.family(), 24, true);
    const QFont digitsFont
        = JapaneseFonts::fitted(large, twentyOneDigits(), std::min(contentWidth(Label1), contentWidth(Text1)));
    Label1->setFont(digitsFont);
    Text1->setFont(digitsFont);
    Label3->setFont(JapaneseFonts::fitted(
        large, {QStringLiteral("21.00"), QStringLiteral("20.99"), QStringLiteral("14.00")}, contentWidth(Label3)));
    const QFont mincho = JapaneseFonts::font(JapaneseFonts::minchoFamily(), 12, true);
    for (QPushButton* button : {Command1, Command2}) {
        button->setFont(JapaneseFonts::fitted(mincho, {button->text()}, contentWidth(button)));
    }
    // The window's own face, narrowed where a caption would be cut.
    for (QRadioButton* option : findChildren<QRadioButton*>()) {
        option->setFont(JapaneseFonts::fitted(label2Font_, {option->text()}, contentWidth(option)));
    }
    Label2->setFont(label2Face(Label2->text()));
}

void Form1::warmGlyphs()
{
    // Every text the game will show, drawn once off screen after the first frame, so that no
    // glyph is first drawn at a time-up or a verdict, where a player waits for it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    scratch.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&scratch);
    const QString digits = QStringLiteral("0123456789.");
    for (const QFont& font : {Label1->font(), Label3->font()}) {
        painter.setFont(font);
        painter.drawText(0, 0, digits);
    }
    for (const char* message : Game::kMessages) {
        const QString caption = QString::fromUtf8(message);
        painter.setFont(label2Face(caption));
        painter.drawText(0, 0, caption);
    }
}

void Form1::describeControls()
{
    // A screen reader names each control by its caption; these say what the control is for.
    Label1->setAccessibleDescription(QStringLiteral("数字の表示：覚える数字が出ます"));
    Label2->setAccessibleDescription(QStringLiteral("メッセージ"));
    Label3->setAccessibleDescription(QStringLiteral("時間の表示：残り時間が出ます"));
    Text1->setAccessibleName(QStringLiteral("答え"));
    Text1->setAccessibleDescription(QStringLiteral("答えの入力欄：覚えた数字を入れます"));
    Command1->setAccessibleDescription(QStringLiteral("数字を出して始めます"));
    Command2->setAccessibleDescription(QStringLiteral("入れた答えを確かめます"));
    for (QRadioButton* option : Option1) {
        option->setAccessibleDescription(QStringLiteral("覚える桁数"));
    }
    for (QRadioButton* option : Option2) {
        option->setAccessibleDescription(QStringLiteral("難しさ"));
    }
}

void Form1::buildMenus()
{
    // Two items straight on the menu bar, acting when clicked, with no menus under them. A
    // desktop's panel menu would take only items that open a menu, and hide the bar: the items
    // would vanish and the controls move up. The bar stays in the window on every desktop.
    menuBar()->setNativeMenuBar(false);
    SOFT = menuBar()->addAction(QStringLiteral("このソフトは"));
    SOFT->setObjectName(QStringLiteral("SOFT(0)"));
    ENDD = menuBar()->addAction(QStringLiteral("おしまい"));
    ENDD->setObjectName(QStringLiteral("ENDD"));
}

void Form1::chainTabOrder()
{
    QList<QWidget*> order{Command1, Text1, Command2};
    order.append(QList<QWidget*>(Option1.begin(), Option1.end()));
    order.append(QList<QWidget*>(Option2.begin(), Option2.end()));
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void Form1::setLabel1Caption(const std::string& text)
{
    if (setCaption(Label1, text)) {
        Announcer::announce(Label1);
    }
}

void Form1::setLabel2Caption(const std::string& text)
{
    if (!setCaption(Label2, text)) {
        return;
    }
    Label2->setFont(label2Face(Label2->text()));
    // The message is what the player waits for (the verdict, the call to answer): it goes to the
    // screen at once, before the rest of the window, where a box holding a long answer takes
    // several milliseconds to redraw.
    Label2->repaint();
    Announcer::announce(Label2);
}

QFont Form1::label2Face(const QString& caption)
{
    // Messages differ in length; each is narrowed on its own if it would be cut, once.
    auto face = label2Faces_.find(caption);
    if (face == label2Faces_.end()) {
        face = label2Faces_.insert(caption, JapaneseFonts::fitted(label2Font_, {caption}, contentWidth(Label2)));
    }
    return *face;
}

void Form1::setLabel3Caption(const std::string& text)
{
    setCaption(Label3, text);
}

void Form1::setLabel3ForeColor(Color color)
{
    const QColor foreColor = toQColor(color);
    if (foreColor != label3ForeColor_) {
        label3ForeColor_ = foreColor;
        QPalette palette = Label3->palette();
        palette.setColor(QPalette::WindowText, foreColor);
        Label3->setPalette(palette);
    }
}

std::string Form1::text1Text() const
{
    return Text1->text().toStdString();
}

void Form1::setText1Text(const std::string& text)
{
    const QUtf8StringView boxText(text);
    if (!QAnyStringView::equal(Text1->text(), boxText)) {
        Text1->setText(boxText.toString());
    }
}

void Form1::setText1Enabled(bool enabled)
{
    Text1->setEnabled(enabled);
}

} // namespace zelqorin

// Building Form1 from its design, with the faces found and fitted, and the display operations the game calls.
#include "window/Form1.h"

#include "window/AboutBox.h"
#include "window/Announcer.h"
#include "window/AnswerBox.h"
#include "window/JapaneseFonts.h"
#include "window/PlatformParts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>

#include "ui_Form1.h"

#include <algorithm>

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

// The design names an element of a control array NAME_N, as the form's compiler takes names
// that are identifiers; the program, its tests and a screen reader know it as NAME(N).
void nameAsInTheDesign(QObject* object)
{
    static const QRegularExpression element(QStringLiteral("^(\\w+)_(\\d+)$"));
    const QRegularExpressionMatch match = element.match(object->objectName());
    if (match.hasMatch()) {
        object->setObjectName(match.captured(1) + u'(' + match.captured(2) + u')');
    }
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
    buildControls();
    QWidget* first = chainTabOrder();

    // The design places the area below the menu bar; the window's frame stands around both.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(property("clientArea").toRect().adjusted(0, -menuHeight, 0, 0));
    first->setFocus();
    PlatformParts::watchWindow(this, &QCoreApplication::quit);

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
    Ui::Form1 design;
    design.setupUi(this);
    for (QObject* object : findChildren<QObject*>()) {
        nameAsInTheDesign(object);
    }
    Label1 = design.Label1;
    Label2 = design.Label2;
    Label3 = design.Label3;
    Text1 = design.Text1;
    Command1 = design.Command1;
    Command2 = design.Command2;
    Option1 = {design.Option1_0, design.Option1_1, design.Option1_2, design.Option1_3,
               design.Option1_4, design.Option1_5, design.Option1_6};
    Option2 = {design.Option2_0, design.Option2_1, design.Option2_2};
    SOFT = design.SOFT_0;
    ENDD = design.ENDD;

    // The faces the design names are found among those installed and fitted to the captions
    // once the window is on the screen (fitFaces); until then every control shows the window's.
    QWidget* form = design.form;
    form->setFont(JapaneseFonts::forDesign(form->font()));
    label2Font_ = form->font();
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont)) {
            designFaces_.insert(control, control->font());
            control->setFont(QFont());
        }
    }

    // The labels whose texts a screen reader announces (the design marks them), in an area of
    // their own that covers them and nothing else, first among the window's controls; they keep
    // their places.
    QList<QLabel*> announced;
    QRect area;
    for (QLabel* label : form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->property(Announcer::kAnnounced).toBool()) {
            announced.append(label);
            area |= label->geometry();
        }
    }
    auto* spoken = new QWidget;
    Announcer::speakFor(nullptr, spoken);
    spoken->setParent(form);
    spoken->setObjectName(QStringLiteral("messages"));
    spoken->setGeometry(area);
    spoken->lower();
    for (QLabel* label : announced) {
        const QRect place = label->geometry().translated(-area.topLeft());
        label->setParent(spoken);
        label->setGeometry(place);
    }

    Label3->installEventFilter(this);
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
    const QFont digitsFont = JapaneseFonts::fitted(designFace(Label1), twentyOneDigits(),
                                                   std::min(contentWidth(Label1), contentWidth(Text1)));
    Label1->setFont(digitsFont);
    Text1->setFont(digitsFont);
    Label3->setFont(JapaneseFonts::fitted(designFace(Label3),
                                          {QStringLiteral("21.00"), QStringLiteral("20.99"), QStringLiteral("14.00")},
                                          contentWidth(Label3)));
    for (QPushButton* button : {Command1, Command2}) {
        button->setFont(JapaneseFonts::fitted(designFace(button), {button->text()}, contentWidth(button)));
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

QFont Form1::designFace(const QWidget* control) const
{
    const auto designed = designFaces_.find(control);
    return designed == designFaces_.end() ? label2Font_ : JapaneseFonts::forDesign(*designed);
}

QWidget* Form1::chainTabOrder()
{
    // The controls that take the focus, in the order of their TabIndex.
    QList<QWidget*> order;
    for (QWidget* control : centralWidget()->findChildren<QWidget*>()) {
        if (control->property("TabIndex").isValid() && (control->focusPolicy() & Qt::TabFocus) != 0) {
            order.append(control);
        }
    }
    std::sort(order.begin(), order.end(), [](const QWidget* a, const QWidget* b) {
        return a->property("TabIndex").toInt() < b->property("TabIndex").toInt();
    });
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    return order.first();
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

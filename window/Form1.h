// The game's one window: its controls, their look, and the routing of each event to the game.
#pragma once

#include "game/Display.h"
#include "game/Game.h"
#include "window/TimerTicker.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <array>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zelqorin {

class AnswerBox;

// Owns the game for the whole run and shows it; no rule of the game lives here.
class Form1 : public QMainWindow, public Display {
    Q_OBJECT

public:
    Form1(Clock& clock, RandomSource& random, SoundInterface& sound, QWidget* parent = nullptr);

    // Display
    void setLabel1Caption(const std::string& text) override;
    void setLabel2Caption(const std::string& text) override;
    void setLabel3Caption(const std::string& text) override;
    void setLabel3ForeColor(Color color) override;
    std::string text1Text() const override;
    void setText1Text(const std::string& text) override;
    void setText1Enabled(bool enabled) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fitFaces();
    void warmGlyphs();
    QFont label2Face(const QString& caption);
    // The installed face for the one the design gives the control, or the window's.
    QFont designFace(const QWidget* control) const;
    // Returns the control that takes the focus first.
    QWidget* chainTabOrder();

    // The game drives the ticker, so the ticker is made first: members are built in this order.
    TimerTicker Timer1;
    Game game_;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    AnswerBox* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    std::array<QRadioButton*, 7> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    QAction* SOFT = nullptr;
    QAction* ENDD = nullptr;
    QFont label2Font_;
    QHash<QString, QFont> label2Faces_;
    QHash<const QWidget*, QFont> designFaces_;
    // The colour Label3 shows, kept from each change of its palette: the ticker gives it a
    // thousand times a second, and reading it back from the palette asks the widget which window
    // is active each time.
    QColor label3ForeColor_;
    bool facesFitted_ = false;
};

} // namespace zelqorin

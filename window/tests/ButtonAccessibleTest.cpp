// The buttons as a screen reader meets them: each caption spoken without the mark of its access key.
#include "window/ButtonAccessible.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

using namespace zelqorin;

class ButtonAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsAreSpokenWithoutTheirAccessKeyMark_data();
    void buttonsAreSpokenWithoutTheirAccessKeyMark();
};

// As the program installs it: for every push button and option button.
void ButtonAccessibleTest::initTestCase()
{
    QAccessible::installFactory(&ButtonAccessible::factory);
}

void ButtonAccessibleTest::buttonsAreSpokenWithoutTheirAccessKeyMark_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("plain") << "START/RESTART　" << "START/RESTART　";
    QTest::newRow("leading mark") << "&OK" << "OK";
    QTest::newRow("Japanese key after the text") << "キャンセル(&C)" << "キャンセル";
    QTest::newRow("ampersand") << "A && B" << "A & B";
    QTest::newRow("mark at the end") << "OK&" << "OK&";
}

// The about box's OK button, whose caption the toolkit gives an access key.
void ButtonAccessibleTest::buttonsAreSpokenWithoutTheirAccessKeyMark()
{
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    QPushButton button(caption);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

QTEST_MAIN(ButtonAccessibleTest)
#include "ButtonAccessibleTest.moc"

// The application object as the desktop sees it: name, version, icon, and the toolkit's texts in Japanese.
#include "window/AppSetup.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zelqorin;

class AppSetupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppSetup::apply(*qobject_cast<QApplication*>(QCoreApplication::instance())); }
    void carriesNameVersionAndComment();
    void iconComesInEverySize();
    void toolkitTextsAreJapaneseWhateverTheLocale();
};

void AppSetupTest::carriesNameVersionAndComment()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("zelqorin"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("jp.wezota.zelqorin"));
    QCOMPARE(qApp->property("comment").toString(), QStringLiteral("表示された数字を覚えましょう"));
}

void AppSetupTest::iconComesInEverySize()
{
    const QIcon icon = AppSetup::icon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
    // Drawn at 64 pixels, not scaled up from 32: its strokes have sharp edges, no blur.
    const QImage image = icon.pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(64, 64));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 0, 0),
                     qPrintable(QStringLiteral("blurred at %1,%2").arg(x).arg(y)));
        }
    }
}

void AppSetupTest::toolkitTextsAreJapaneseWhateverTheLocale()
{
    QCOMPARE(QLocale::system().name(), QStringLiteral("C")); // the test runs under LC_ALL=C

    QLineEdit answer;
    const std::unique_ptr<QMenu> menu(answer.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(u'\t', 0, 0); // without the shortcut
        }
    }
    QVERIFY2(texts.contains(QStringLiteral("コピー(&C)")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("貼り付け(&P)")), qPrintable(texts.join(u'|')));

    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

QTEST_MAIN(AppSetupTest)
#include "AppSetupTest.moc"

// The focus relay on X: the window manager's offer of the keyboard to the window under a dialog is taken for the dialog, and nothing else is.
#include "window/linux/FocusRelay.h"
#include "window/linux/XcbAtom.h"
#include "window/tests/ShowActive.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

using namespace zelqorin;

namespace {

enum class Offer { TakeFocusForTheWindow, TakeFocusForAnotherWindow, DeleteWindow, EightBitData, KeyPress, DialogHidden };

} // namespace
Q_DECLARE_METATYPE(Offer)

class FocusRelayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void onlyTheOfferForTheWindowUnderTheShownDialogIsTaken_data();
    void onlyTheOfferForTheWindowUnderTheShownDialogIsTaken();
    void onlyXEventsAreRead();
};

// What the relay reads comes over an X connection: without one it has nothing to read.
void FocusRelayTest::init()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || x11 == nullptr || x11->connection() == nullptr) {
        QSKIP("no X server: the relay reads the X window manager's messages");
    }
}

void FocusRelayTest::onlyTheOfferForTheWindowUnderTheShownDialogIsTaken_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<bool>("taken");
    QTest::newRow("WM_TAKE_FOCUS for the window under the dialog") << Offer::TakeFocusForTheWindow << true;
    QTest::newRow("WM_TAKE_FOCUS for another window") << Offer::TakeFocusForAnotherWindow << false;
    QTest::newRow("WM_DELETE_WINDOW for the window") << Offer::DeleteWindow << false;
    QTest::newRow("WM_TAKE_FOCUS in 8-bit data") << Offer::EightBitData << false;
    QTest::newRow("a key press on the window") << Offer::KeyPress << false;
    QTest::newRow("WM_TAKE_FOCUS with the dialog hidden") << Offer::DialogHidden << false;
}

// Where the window under the dialog has the keyboard as the offer comes, the dialog has it once
// the relay has taken the offer.
void FocusRelayTest::onlyTheOfferForTheWindowUnderTheShownDialogIsTaken()
{
    QFETCH(Offer, offer);
    QFETCH(bool, taken);

    QWidget window;
    window.resize(300, 200);
    QWidget other;
    other.winId();
    auto* dialog = new QDialog(&window);
    auto* relay = new FocusRelay(dialog);
    showActive(window);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // A window manager may keep the keyboard with the dialog over the window; with none, the
    // window takes it back as asked.
    window.activateWindow();
    const bool windowHasTheKeyboard = QTest::qWaitForWindowActive(&window, 2000);
    if (offer == Offer::DialogHidden) {
        dialog->hide();
    }

    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_client_message_event_t message{};
    message.response_type = offer == Offer::KeyPress ? XCB_KEY_PRESS : XCB_CLIENT_MESSAGE;
    message.format = offer == Offer::EightBitData ? 8 : 32;
    message.window = static_cast<xcb_window_t>(offer == Offer::TakeFocusForAnotherWindow ? other.winId() : window.winId());
    message.type = internAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = internAtom(connection, offer == Offer::DeleteWindow ? "WM_DELETE_WINDOW" : "WM_TAKE_FOCUS");
    message.data.data32[1] = XCB_CURRENT_TIME;
    qintptr result = 0;
    QCOMPARE(relay->nativeEventFilter("xcb_generic_event_t", &message, &result), taken);
    if (taken && windowHasTheKeyboard) {
        QTRY_VERIFY(dialog->isActiveWindow());
    }
}

// The same bytes under another name are not X's.
void FocusRelayTest::onlyXEventsAreRead()
{
    QWidget window;
    auto* dialog = new QDialog(&window);
    auto* relay = new FocusRelay(dialog);
    window.show();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = internAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = internAtom(connection, "WM_TAKE_FOCUS");
    qintptr result = 0;
    QVERIFY(!relay->nativeEventFilter("windows_generic_MSG", &message, &result));
    QVERIFY(relay->nativeEventFilter("xcb_generic_event_t", &message, &result));
}

QTEST_MAIN(FocusRelayTest)
#include "FocusRelayTest.moc"

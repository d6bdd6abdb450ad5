// What the program tells the X11 window manager around a window's show: the owner of a window
// shown as a normal one, and a server grab that never outlives the show.
#include "windowmanager.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <xcb/xcb.h>

namespace {
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

xcb_connection_t* qtConnection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Whether another client of the server gets an answer within two seconds, once all that the
// program has asked for has reached the server: not while a grab holds it.
bool serverAnswersOthers() {
    xcb_connection_t* const own = qtConnection();
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    const std::unique_ptr<xcb_connection_t, Disconnect> other(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(other.get()) != 0) {
        return false;
    }
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(other.get());
    xcb_flush(other.get());
    pollfd readable{xcb_get_file_descriptor(other.get()), POLLIN, 0};
    if (poll(&readable, 1, 2000) <= 0) {
        return false;
    }
    std::free(xcb_get_input_focus_reply(other.get(), cookie, nullptr));
    return true;
}

xcb_window_t transientFor(QWindow& window) {
    auto* const c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (reply == nullptr || xcb_get_property_value_length(reply.get()) != 4) {
        return XCB_WINDOW_NONE;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}
} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) {
            QSKIP("needs an X server");
        }
    }

    void ownerWrittenAndServerReleased() {
        QWindow owner;
        owner.create();
        QWindow window;
        ShowTransientFor(&window, &owner, [&window] { window.show(); });
        QCOMPARE(transientFor(window), static_cast<xcb_window_t>(owner.winId()));
        QVERIFY(serverAnswersOthers());
    }

    void serverReleasedWhenTheShowFails() {
        QWindow owner;
        owner.create();
        QWindow window;
        window.create();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ShowTransientFor(&window, &owner, [] {
                                     throw std::runtime_error("show failed");
                                 }));
        QVERIFY(serverAnswersOthers());
    }
};

QTEST_MAIN(TestWindowManager)

#include "tst_windowmanager.moc"

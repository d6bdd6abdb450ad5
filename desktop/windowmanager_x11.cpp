// The X11 window manager, asked and told: a window's frame, and the transient hint that Qt writes
// for dialog-type windows only.
#include "desktoplog.h"
#include "windowmanager.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <poll.h>

namespace {

std::optional<xcb_window_t> windowProperty(xcb_connection_t* c, xcb_window_t window,
                                           xcb_atom_t name) {
    const auto reply = property(c, window, name, XCB_ATOM_WINDOW, 1);
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A running window manager that lists `feature` among what it supports.
bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    // The check window names itself while its window manager lives; a stale root property does not.
    const auto wm = windowProperty(c, root, check);
    if (!wm || windowProperty(c, *wm, check) != wm) {
        return false;
    }
    const auto supported = property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (supported == nullptr || supported->format != 32) {
        return false;
    }
    const auto* const atoms =
        static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_screen_t* const screen = x11Screen(c);
    return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The frame the window manager has published on `window`, in logical pixels.
std::optional<QMargins> publishedFrame(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents,
                                       qreal ratio) {
    const auto reply = property(c, window, extents, XCB_ATOM_CARDINAL, 4);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* const v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom, in device pixels
    return QMargins(qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio),
                    qRound(v[3] / ratio));
}

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using OwnConnection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Asks the window manager for `window`'s frame and waits for its answer until `deadline`. The
// answer is a property change, awaited on a connection of the program's own: Qt's reader thread
// takes every event of Qt's connection, and each client is sent its own copy of an event. The
// wait ends as soon as the answer is there.
std::optional<QMargins> askFrame(xcb_window_t window, xcb_window_t root, xcb_atom_t request,
                                 xcb_atom_t extents, qreal ratio, const QDeadlineTimer& deadline) {
    const OwnConnection own(xcb_connect(nullptr, nullptr));
    xcb_connection_t* const c = own.get();
    if (xcb_connection_has_error(c) != 0) {
        qCDebug(lcDesktop) << "frame: no connection of the program's own to wait on";
        return std::nullopt;
    }
    // Asked for before the request goes, on the same connection: no change can slip between.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Already there (the window manager answered an earlier request): no event will come.
    if (const auto frame = publishedFrame(c, window, extents, ratio)) {
        return frame;
    }
    pollfd readable{xcb_get_file_descriptor(c), POLLIN, 0};
    while (xcb_connection_has_error(c) == 0) {
        const Reply<xcb_generic_event_t> event(xcb_poll_for_event(c));
        if (event == nullptr) {
            const auto left = deadline.remainingTime();
            if (left == 0 || poll(&readable, 1, int(left)) <= 0) {
                qCDebug(lcDesktop) << "frame: the window manager did not tell it in time";
                return std::nullopt;
            }
            continue;
        }
        const auto* const notify =
            reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == window &&
            notify->atom == extents && notify->state == XCB_PROPERTY_NEW_VALUE) {
            if (const auto frame = publishedFrame(c, window, extents, ratio)) {
                return frame;
            }
        }
    }
    return std::nullopt;
}

// Sees the window manager publish the frames of the windows that wait for theirs. Qt asks for
// property changes on its windows; this only looks at them before Qt does.
class FrameWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    static FrameWatch& instance(xcb_connection_t* c) {
        static QPointer<FrameWatch> watch;
        if (watch == nullptr) {
            watch = new FrameWatch(c);
        }
        return *watch;
    }

    void add(QWindow* window, const QMargins& assumed,
             std::function<void(const QMargins&)> arrived) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        waiting_[id] = Waiting{window, assumed, std::move(arrived)};
        connect(window, &QObject::destroyed, this, [this, id] { waiting_.erase(id); });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (waiting_.empty() || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* const event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* const notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const auto found = waiting_.find(notify->window);
        if (notify->atom != extents_ || notify->state != XCB_PROPERTY_NEW_VALUE ||
            found == waiting_.end()) {
            return false;
        }
        QWindow* const window = found->second.window;
        if (window == nullptr || static_cast<xcb_window_t>(window->winId()) != notify->window) {
            waiting_.erase(found);
            return false;
        }
        const auto frame = publishedFrame(c_, notify->window, extents_, window->devicePixelRatio());
        // The frame already counted on, told again (or told early and wrong, as mutter 48 does
        // before it decorates the window): the real one may still come.
        if (!frame || *frame == found->second.assumed) {
            return false;
        }
        const Waiting waiting = std::move(found->second);
        waiting_.erase(found);
        // Run once Qt has taken the event in, not from inside its event handling.
        QMetaObject::invokeMethod(
            window, [arrived = waiting.arrived, frame = *frame] { arrived(frame); },
            Qt::QueuedConnection);
        return false;
    }

private:
    explicit FrameWatch(xcb_connection_t* c)
        : QObject(qApp), c_(c), extents_(atom(c, "_NET_FRAME_EXTENTS")) {
        qApp->installNativeEventFilter(this);
    }

    struct Waiting {
        QPointer<QWindow> window;
        QMargins assumed;
        std::function<void(const QMargins&)> arrived;
    };
    xcb_connection_t* c_;
    xcb_atom_t extents_;
    std::map<xcb_window_t, Waiting> waiting_;
};

} // namespace

std::optional<QMargins> RequestFrameExtents(QWindow* window) {
    xcb_connection_t* const c = x11Connection();
    if (c == nullptr || window == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t root = rootWindow(c);
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !windowManagerSupports(c, root, request)) {
        return std::nullopt;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The window must exist on the server before another connection can watch it.
    xcb_flush(c);
    // A busy window manager gets half a second.
    return askFrame(id, root, request, atom(c, "_NET_FRAME_EXTENTS"), window->devicePixelRatio(),
                    QDeadlineTimer(500));
}

void WhenFrameExtentsArrive(QWindow* window, const QMargins& assumed,
                            std::function<void(const QMargins&)> arrived) {
    xcb_connection_t* const c = x11Connection();
    const xcb_window_t root = c != nullptr ? rootWindow(c) : xcb_window_t{XCB_WINDOW_NONE};
    if (window == nullptr || root == XCB_WINDOW_NONE ||
        !windowManagerSupports(c, root, atom(c, "_NET_FRAME_EXTENTS"))) {
        return;
    }
    FrameWatch::instance(c).add(window, assumed, std::move(arrived));
}

void ShowTransientFor(QWindow* window, const QWindow* owner, const std::function<void()>& show) {
    xcb_connection_t* const c = x11Connection();
    if (c != nullptr && window != nullptr && owner != nullptr && owner->handle() != nullptr) {
        const auto ownerId = static_cast<xcb_window_t>(owner->winId());
        xcb_grab_server(c);
        // Released on every way out, an exception from show() included: a grab left behind
        // freezes every other client of the server.
        const auto ungrab = qScopeGuard([c] {
            xcb_ungrab_server(c);
            xcb_flush(c);
        });
        show();
        // Qt has just cleared the hint for this normal window and asked for it to be mapped.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
        return;
    }
    show();
}

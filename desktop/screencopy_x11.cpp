// The screen copy on X11: the root window's pixels read straight into the image they are painted
// from, in one request. Qt's grab goes through a server pixmap and copies the pixels twice on
// the client: about six times the work before the splash appears.
#include "desktoplog.h"
#include "screencopy.h"
#include "x11.h"

#include <QScreen>
#include <QSysInfo>
#include <cstdlib>

namespace {

// Whether `screen`'s root pixels are laid out as QImage::Format_RGB32 on this machine: 24-bit
// true colour held in 32-bit little-endian words.
bool rootIsRgb32(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        return false;
    }
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem != 0;
         xcb_format_next(&format)) {
        if (format.data->depth == 24) {
            thirtyTwoBits = format.data->bits_per_pixel == 32;
        }
    }
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem != 0;
         xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem != 0;
             xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == screen->root_visual) {
                return thirtyTwoBits && visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.data->red_mask == 0xff0000 && visual.data->green_mask == 0xff00 &&
                       visual.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

} // namespace

QImage CopyScreenDirectly(const QRect& area) {
    xcb_connection_t* const c = x11Connection();
    const QScreen* const primary = QGuiApplication::primaryScreen();
    if (c == nullptr || primary == nullptr || area.isEmpty()) {
        return {};
    }
    const xcb_screen_t* const screen = x11Screen(c);
    if (screen == nullptr || !rootIsRgb32(xcb_get_setup(c), screen)) {
        qCDebug(lcDesktop)
            << "screen copy: the root's pixels are not 24-bit colour in 32-bit words";
        return {};
    }
    // Qt keeps a screen's top-left corner in device pixels as its place on the desktop.
    const QPoint origin = primary->geometry().topLeft() + area.topLeft();
    // The server refuses an area the root does not hold whole: the error is taken here rather
    // than left on Qt's event queue, and Qt's grab serves instead.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(origin.x()),
                      static_cast<int16_t>(origin.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), ~0U),
        &error));
    if (error != nullptr) {
        qCDebug(lcDesktop) << "screen copy: the X server refused" << area << "with error"
                           << error->error_code;
        std::free(error);
    }
    const qsizetype pixels = qsizetype(area.width()) * area.height();
    if (reply == nullptr || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != pixels * 4) {
        return {};
    }
    // The server leaves the padding byte as it likes; Format_RGB32 holds it at 0xff. Eight pixels
    // a step, which the compiler turns into vector operations at -O2, and the rest one by one.
    auto* const data = xcb_get_image_data(reply.get());
    auto* const words = reinterpret_cast<quint32*>(data);
    constexpr qsizetype step = 8;
    const qsizetype whole = pixels - pixels % step;
    for (qsizetype i = 0; i < whole; i += step) {
        for (qsizetype k = 0; k < step; ++k) {
            words[i + k] |= 0xff000000U;
        }
    }
    for (qsizetype i = whole; i < pixels; ++i) {
        words[i] |= 0xff000000U;
    }
    // The image owns the reply from here and frees it with the image.
    return QImage(
        data, area.width(), area.height(), area.width() * 4, QImage::Format_RGB32,
        [](void* owned) { std::free(owned); }, reply.release());
}

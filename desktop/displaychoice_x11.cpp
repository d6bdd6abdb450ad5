// Whether an X server answers, asked through xcb before Qt starts.
#include "displaychoice.h"

#include <xcb/xcb.h>

bool XDisplayAnswers(const QByteArray& display) {
    xcb_connection_t* const connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

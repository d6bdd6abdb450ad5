// Whether an X server answers where there is no xcb to ask it: a DISPLAY that is set is taken to.
#include "displaychoice.h"

bool XDisplayAnswers(const QByteArray& display) {
    return !display.isEmpty();
}

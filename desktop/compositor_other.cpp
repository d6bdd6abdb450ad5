// Where there is no X11, there is no X11 screen for a compositing manager to draw.
#include "compositor.h"

bool X11ScreenIsComposited() {
    return false;
}

// Where there is no X11, the desktop is told nothing more about a splash window.
#include "splashwindow.h"

void KeepOutOfTaskBar(QWindow* /*window*/) {}

// Which display the program talks to, decided before Qt starts: where X11 and Wayland are to be
// chosen from, as displaychoice.h says; on Windows, its own.
#pragma once

// Reads the environment, asks the displays, and sets QT_QPA_PLATFORM for the application object
// to come. When no display can be used, writes the reason on standard error, after
// `programName`, and returns false. On Windows there is nothing to choose.
bool UseReachableDisplay(const char* programName);

// Which display the program talks to on Windows: its own, so there is nothing to choose.
#include "displayserver.h"

bool WaylandDisplayAnswers(const QByteArray& /*waylandDisplay*/) {
    return false;
}

bool UseReachableDisplay(const char* /*programName*/) {
    return true;
}

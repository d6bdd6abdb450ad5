// Which display the program talks to on Windows: its own, so there is nothing to choose.
#include "displayserver.h"

bool UseReachableDisplay(const char* /*programName*/) {
    return true;
}

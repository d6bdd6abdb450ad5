// Faces off Windows: the system's packages bring them (the Debian package depends on them).
#include "fonts.h"

QString shippedFacesFolder() {
    return {};
}

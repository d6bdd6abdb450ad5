// Faces on Windows: no machine has the about window's stand-ins, so the program brings them.
#include "fonts.h"

#include <QCoreApplication>

QString shippedFacesFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

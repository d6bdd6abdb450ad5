// The default error handler's message box.
#include "errorreporter.h"

#include "errorbox.h"

void MessageBoxReporter::showError(const QString& caption, const QString& text) {
    TErrorBox box(caption, text);
    box.exec();
}

// The memory floor for the start-up benchmark: the program's main and about windows made of stock
// Qt widgets, with the same places, texts and fonts (bench/stock_ui.py rewrites their definitions),
// the main window shown, as the program shows it after its splash.
#include "fonts.h"
#include "ui_Unit1.h"
#include "ui_Unit2.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    installFontSubstitutes();
    QWidget mainWindow;
    Ui_TForm1 mainForm;
    mainForm.setupUi(&mainWindow);
    applyFontPixelSizes(&mainWindow);
    QWidget aboutWindow;
    Ui_TForm2 aboutForm;
    aboutForm.setupUi(&aboutWindow);
    applyFontPixelSizes(&aboutWindow);
    mainWindow.show();
    return application.exec();
}

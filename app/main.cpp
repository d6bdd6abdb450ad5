// Davi Diriz: estimates what a used car is worth.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "startup.h"

#include <QIcon>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/DaviDiriz.ico")));
    return RunDaviDiriz(Form1, Form2);
}

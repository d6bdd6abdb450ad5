// The toolkit's floor for the start-up benchmark: a bare Qt window as large as the splash.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(322, 156);
    window.show();
    return application.exec();
}

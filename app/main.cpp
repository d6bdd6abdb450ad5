// Placeholder entry until the windows land.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Davi Diriz 1.0"));
    label.show();
    return app.exec();
}

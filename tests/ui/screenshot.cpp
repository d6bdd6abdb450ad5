// Writes a screenshot of the main window after a calculation (run under Xvfb; not a test).
#include "uitestsupport.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// Fills in the example, clicks the calculation button, shows the window, then has the external
// import tool grab the whole X root window and crops the frame out of it. Exit code 2 means wrong
// arguments; 1 means no exposed window, a failed grab or a failed save.
int main(int argc, char** argv) {
    if (argc != 2) {
        qCritical("usage: mainwindow-screenshot OUTPUT.png");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TApplication app(argc, argv);
    createWindows();
    enterExampleOne();
    Form1->BitBtn1->click();
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        return 1;
    }
    QTest::qWait(1000);
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("root.png"));
    if (QProcess::execute(QStringLiteral("import"), {"-window", "root", shot}) != 0) {
        return 1;
    }
    const QImage root(shot);
    // Cropping the root keeps the title bar and borders, which a grab of the widget would leave
    // out.
    const QImage window = root.copy(Form1->frameGeometry());
    return window.save(output) ? 0 : 1;
}

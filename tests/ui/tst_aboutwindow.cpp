// The about window and the program's life: showing, hiding, keys, and what ends the event loop.
#include "uitestsupport.h"

#include <QScreen>
#include <QWindow>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// The rectangle that centring counts: on Windows the whole window, as the system reports it,
// resize borders included; elsewhere the frame the window manager drew.
QRect outerFrame(const QWidget* window) {
#ifdef Q_OS_WIN
    RECT r{};
    GetWindowRect(reinterpret_cast<HWND>(window->winId()), &r);
    // GetWindowRect answers in physical pixels and Qt's geometry is in device-independent ones. At
    // ratio 1.5 a left edge of 150 and a right edge of 450 become x = 100 and a width of 200.
    const qreal ratio = window->devicePixelRatio();
    return {qRound(r.left / ratio), qRound(r.top / ratio), qRound((r.right - r.left) / ratio),
            qRound((r.bottom - r.top) / ratio)};
#else
    return window->frameGeometry();
#endif
}

int aboutWindowCount() {
    int count = 0;
    // topLevelWidgets() lists hidden windows too, so a second about window would be counted even
    // if it were never shown.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        count += qobject_cast<const TForm2*>(widget) != nullptr ? 1 : 0;
    }
    return count;
}

// Runs the event loop with `steps` played in order from inside it; a watchdog ends a stuck loop.
int runWith(std::vector<std::function<void()>> steps) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Exit code 99 is what tells a stuck loop from a normal end: the tests compare the code with
    // 0, so they fail after a minute instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(60000);
    QTimer player;
    std::size_t next = 0;
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (next < steps.size()) {
            // The index moves on before the step runs, so a step that spins the event loop itself
            // is not started again by the next tick. Once the steps are used up, further ticks do
            // nothing.
            steps[next++]();
        }
    });
    player.start(50);
    return Application->Run();
}
} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every case starts with new forms;
    // cleanup() destroys them again.
    void init() { createWindows(); }
    void cleanup() { Application->DestroyForms(); }

    void shownCentredOnceThenWhereItWas() {
        showMainWindow();
        QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        QVERIFY(Form2->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = outerFrame(Form2);
        // The halves are integer divisions, as the expected position is in whole pixels: a 1280
        // pixel screen and a 321 pixel frame give 479. The whole screen counts, not just the area
        // free of panels.
        QCOMPARE(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2,
                                         (screen.height() - frame.height()) / 2));
        // The transient parent ties the about window to the main one, which lets the window
        // manager keep it in front.
        QCOMPARE(Form2->windowHandle()->transientParent(), Form1->windowHandle());

        Form2->move(50, 60);
        // The position is read back after the move and serves as the reference below. Neither a
        // second click while the window is open nor reopening it after closing may centre it
        // again.
        const QPoint moved = Form2->pos();
        QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        QCOMPARE(aboutWindowCount(), 1);
        QCOMPARE(Form2->pos(), moved);
        QVERIFY(Form2->isVisible());

        QTest::mouseClick(Form2->BitBtn1, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
        QVERIFY(Form1->isVisible());
        QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
        QCOMPARE(aboutWindowCount(), 1);
        QCOMPARE(Form2->pos(), moved);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("visibleAfter");
        QTest::newRow("escape does nothing") << int(Qt::Key_Escape) << true;
        QTest::newRow("enter closes") << int(Qt::Key_Return) << false;
        QTest::newRow("space closes") << int(Qt::Key_Space) << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(bool, visibleAfter);
        showMainWindow();
        Form1->BitBtn2->click();
        // Key events go to the focus widget, so the window must be active and its button focused
        // first; until then focusWidget() may be null or belong to the main window.
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QTRY_COMPARE(QApplication::focusWidget(), Form2->BitBtn1);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(Form2->isVisible(), visibleAfter);
        QVERIFY(Form1->isVisible());
    }

    void closeHandlersClose() {
        showMainWindow();
        Form2->Show();
        // Calls the handlers directly with their button as sender, without any mouse event or
        // signal connection in between.
        Form2->BitBtn1Click(Form2->BitBtn1);
        QVERIFY(!Form2->isVisible());
        Form1->BitBtn2Click(Form1->BitBtn2);
        QVERIFY(Form2->isVisible());
    }

    void closingTheMainWindowEndsTheLoop_data() {
        QTest::addColumn<bool>("aboutVisible");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Fermer, about window visible") << true << true;
        QTest::newRow("close box, about window visible") << true << false;
        QTest::newRow("Fermer, about window hidden") << false << true;
    }
    void closingTheMainWindowEndsTheLoop() {
        QFETCH(bool, aboutVisible);
        QFETCH(bool, byButton);
        const int code = runWith({
            [&] {
                if (aboutVisible) {
                    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
                }
            },
            [&] {
                // A failing QCOMPARE returns from this lambda only. The closing below is then
                // skipped, and the watchdog has to end the loop.
                QCOMPARE(Form2->isVisible(), aboutVisible);
                if (byButton) {
                    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
                } else {
                    // Closing the QWindow sends a close event, as the title bar's close box does,
                    // and so bypasses the button's click handler.
                    Form1->windowHandle()->close();
                }
            },
        });
        QCOMPARE(code, 0);
        QVERIFY(!Form1->isVisible());
    }

    void closeHandlerOfTheMainWindowEndsTheLoop() {
        const int code = runWith({[] {
            Form1->BitBtn3Click(Form1->BitBtn3);
        }});
        QCOMPARE(code, 0);
    }

    void failingCalculationLeavesTheLoopRunning() {
        ErrorRecorder errors;
        bool stillRunning = false;
        const int code = runWith({
            [] { QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton); },
            [&] {
                // Sampled inside the loop, between the two failing clicks, because after the third
                // step the main window is closed and could no longer tell.
                stillRunning = Form1->isVisible() && Form1->isEnabled();
                QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
            },
            [] { QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton); },
        });
        QCOMPARE(code, 0);
        QVERIFY(stillRunning);
        // Both clicks must have reported an error. The size is checked first because QCOMPARE
        // leaves the function on failure, which keeps log[1] within range. The empty quotes in the
        // message stand for the entry left blank.
        QCOMPARE(errors.log.size(), 2u);
        QCOMPARE(errors.log[1].text, QStringLiteral("'' n'est pas une valeur entière correcte."));
    }
};

DAVI_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"

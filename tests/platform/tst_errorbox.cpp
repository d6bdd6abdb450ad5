// The error box for messages of any length: whole text, OK on the screen, text wrapped and
// scrolling.
#include "errorbox.h"
#include "testsupport.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <functional>

namespace {
// Appends whole pieces until the text is long enough, then cuts it to exactly the length asked
// for: "abc" with 7 grows to 9 characters and is cut to "abcabca". The piece must not be empty, or
// the loop would never end.
QString repeated(const QString& piece, qsizetype length) {
    QString text;
    while (text.size() < length) {
        text += piece;
    }
    text.truncate(length);
    return text;
}

// Runs `check` on the box once it is on the screen, then closes it with Enter.
void whileShown(TErrorBox& box, const std::function<void()>& check) {
    // exec() blocks until the box closes, so the check is queued beforehand and runs inside the
    // box's own event loop.
    bool checked = false;
    QTimer::singleShot(0, &box, [&] {
        // A failure here leaves only the lambda: the flag stays false, no Enter is sent, and the
        // timer below closes the box. A failure inside check() likewise returns only from check(),
        // so the box is still closed with Enter and Qt Test keeps the failure.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        check();
        checked = true;
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTimer::singleShot(30000, &box, [&] { box.done(-1); }); // never hang the suite
    // Enter must press OK. The timeout ends the box with -1 instead, so it fails here.
    QCOMPARE(box.exec(), static_cast<int>(QMessageBox::Ok));
    QVERIFY(checked);
}
} // namespace

// The tests build a box, then hand whileShown() a lambda with their checks, because sizes,
// positions and focus are only settled once the box is on the screen. textPane() returns null when
// the message is shown without a scrolling pane.
class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void anyLengthStaysOnTheScreen_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("scrolls");
        // The closing quote and the end of a conversion message; the rows put an opening quote and
        // a bad value before it.
        const QString quote = QStringLiteral("' n'est pas une valeur entière correcte.");
        QTest::newRow("short conversion message") << "'abc" + quote << false;
        QTest::newRow("10 000 digits") << "'" + QString(10000, QLatin1Char('9')) + quote << true;
        QTest::newRow("100 000 characters with spaces")
            << "'" + repeated(QStringLiteral("abc defg "), 100000) + quote << true;
        QTest::newRow("100 000 characters without spaces")
            << "'" + repeated(QStringLiteral("x"), 100000) + quote << true;
        // Six characters to a line make more than 16,000 lines, so here the height is the
        // difficulty, not the width.
        QTest::newRow("100 000 characters in short lines")
            << "'" + repeated(QStringLiteral("ligne\n"), 100000) + quote << true;
        // Only 141 characters, but the unbroken run of W needs the pane, while the 840 characters
        // with blanks in the next row do not. Length alone does not decide.
        QTest::newRow("one 600-pixel word") << "'" + QString(100, QLatin1Char('W')) + quote << true;
        QTest::newRow("a paragraph")
            << repeated(QStringLiteral("Un texte assez long. "), 840) << false;
    }
    void anyLengthStaysOnTheScreen() {
        QFETCH(QString, message);
        QFETCH(bool, scrolls);
        TErrorBox box(QStringLiteral("Davidiriz"), message);
        whileShown(box, [&] {
            // The available geometry leaves out panels and docks, and the frame geometry includes
            // the title bar, so the whole window has to fit into the usable area.
            const QRect area = box.screen()->availableGeometry();
            QVERIFY2(area.contains(box.frameGeometry()),
                     qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                    .arg(box.frameGeometry().width())
                                    .arg(box.frameGeometry().height())
                                    .arg(box.x())
                                    .arg(box.y())));
            QAbstractButton* const ok = box.button(QMessageBox::Ok);
            QVERIFY(ok->isVisible());
            QVERIFY(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
            // OK must also lie inside the box, or it would be cut off even with its position on
            // the screen.
            QVERIFY(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
            QCOMPARE(box.text(), message);
            QCOMPARE(box.textPane() != nullptr, scrolls);
            if (box.textPane() != nullptr) {
                QPlainTextEdit* const pane = box.textPane();
                QVERIFY(pane->isVisible());
                QCOMPARE(pane->toPlainText(), message);
                QVERIFY(box.rect().contains(QRect(pane->mapTo(&box, QPoint(0, 0)), pane->size())));
                // Wrapped: nothing to scroll sideways; what the pane cannot hold scrolls.
                QCOMPARE(pane->horizontalScrollBar()->maximum(), 0);
                // Even the row of 10 000 digits counts, at 10,041 characters with its quotes and
                // ending. The single long word does not, since it may fit the pane's height.
                if (message.size() > 10000) {
                    QVERIFY(pane->verticalScrollBar()->maximum() > 0);
                }
            }
        });
    }

    // Checks with a very long text that the box still behaves like an ordinary critical message
    // box.
    void keepsCaptionIconAndOneOk() {
        TErrorBox box(QStringLiteral("Davidiriz"), repeated(QStringLiteral("x y "), 100000));
        whileShown(box, [&] {
            QCOMPARE(box.windowTitle(), QStringLiteral("Davidiriz"));
            QCOMPARE(box.icon(), QMessageBox::Critical);
            QCOMPARE(box.buttons().size(), 1);
            QCOMPARE(box.standardButtons(), QMessageBox::Ok);
            QCOMPARE(box.windowModality(), Qt::ApplicationModal);
            // OK has the focus rather than the text, so Enter closes the box straight away.
            QCOMPARE(QApplication::focusWidget(), box.button(QMessageBox::Ok));
        });
    }

    void scrollingTextCanBeCopiedWhole() {
        const QString message = "'" + repeated(QStringLiteral("x"), 100000) + "'.";
        TErrorBox box(QStringLiteral("Davidiriz"), message);
        whileShown(box, [&] {
            QVERIFY(box.textPane() != nullptr);
            // Emptied first, so that text left from an earlier copy cannot satisfy the comparison.
            QApplication::clipboard()->clear();
            // The focus is on OK when the box opens, so the pane has to take it before the
            // shortcuts. The Enter that whileShown() sends afterwards goes to the box itself and
            // still closes it.
            box.textPane()->setFocus();
            QTest::keyClick(box.textPane(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box.textPane(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), message);
        });
    }
};

DAVI_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"

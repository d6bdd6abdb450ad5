// Tests of where a window's outer frame goes: centred on a monitor, or carried to another one.
#include "placement.h"

#include <QTest>

// The functions tested work on plain rectangles, so monitors are made up here and no screen is
// needed.
class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void centredOn_data();
    void centredOn();
    void carriedOver_data();
    void carriedOver();
};

void TestPlacement::centredOn_data() {
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("place");

    // (1024 - 223) / 2 = 400 and (768 - 187) / 2 = 290, both halves cut down.
    QTest::newRow("1024x768 at the origin")
        << QRect(0, 0, 1024, 768) << QSize(223, 187) << QPoint(400, 290);
    // Both remainders are even, 802 and 582, so the halves are exact.
    QTest::newRow("odd remainder truncated")
        << QRect(0, 0, 1024, 768) << QSize(222, 186) << QPoint(401, 291);
    QTest::newRow("primary right of another monitor")
        << QRect(1280, 0, 1024, 768) << QSize(675, 412) << QPoint(1454, 178);
    // -1280 + 1057 / 2 = -1280 + 528 = -752. The remainder is halved before the origin is added;
    // halving the sum would round toward zero and give -751.
    QTest::newRow("monitor left of and above the origin")
        << QRect(-1280, -200, 1280, 800) << QSize(223, 187) << QPoint(-752, 106);
    // Plain centring would give 100 - 11 = 89, outside the monitor.
    QTest::newRow("wider than the monitor: its left edge")
        << QRect(100, 0, 200, 768) << QSize(223, 187) << QPoint(100, 290);
    QTest::newRow("higher than the monitor: its top edge")
        << QRect(0, 50, 1024, 150) << QSize(223, 187) << QPoint(400, 50);
}

void TestPlacement::centredOn() {
    QFETCH(QRect, monitor);
    QFETCH(QSize, outer);
    QFETCH(QPoint, place);
    QCOMPARE(CentredOn(monitor, outer), place);
}

void TestPlacement::carriedOver_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("from");
    QTest::addColumn<QRect>("to");
    QTest::addColumn<QPoint>("place");

    const QRect left(0, 0, 1280, 800);
    const QRect right(1280, 0, 1024, 768);
    QTest::newRow("same offset on the other monitor")
        << QRect(100, 50, 223, 187) << left << right << QPoint(1380, 50);
    QTest::newRow("same offset back to the left monitor")
        << QRect(1380, 50, 223, 187) << right << left << QPoint(100, 50);
    // 1000 + 1280 = 2280 would put the right edge at 2503, past 2304, so the frame goes back to
    // 2304 - 223 = 2081.
    QTest::newRow("pulled back inside the right edge")
        << QRect(1000, 50, 223, 187) << left << right << QPoint(1280 + 1024 - 223, 50);
    QTest::newRow("pulled back inside the bottom edge")
        << QRect(100, 700, 223, 187) << left << right << QPoint(1380, 768 - 187);
    QTest::newRow("pulled back inside both edges")
        << QRect(1000, 620, 223, 187) << left << right << QPoint(1280 + 1024 - 223, 768 - 187);
    // 2081 + 223 is exactly 2304 and 581 + 187 exactly 768: touching the edge still counts as
    // inside.
    QTest::newRow("exactly at the edge: not moved")
        << QRect(801, 581, 223, 187) << left << right << QPoint(2081, 581);
    QTest::newRow("past its own monitor's left edge: kept inside the new one")
        << QRect(-30, -10, 223, 187) << left << right << QPoint(1280, 0);
    // Fitting the right edge would give 2304 - 1100 = 1204, left of the monitor, so the left edge
    // must win over the right.
    QTest::newRow("wider than the new monitor: its left edge")
        << QRect(10, 10, 1100, 187) << left << right << QPoint(1280, 10);
    QTest::newRow("monitor above the primary")
        << QRect(500, 300, 223, 187) << QRect(0, 0, 1024, 768) << QRect(0, -600, 800, 600)
        << QPoint(500, -300);
}

void TestPlacement::carriedOver() {
    QFETCH(QRect, frame);
    QFETCH(QRect, from);
    QFETCH(QRect, to);
    QFETCH(QPoint, place);
    QCOMPARE(CarriedOver(frame, from, to), place);
}

// No application object is created, since rectangle arithmetic needs none.
QTEST_APPLESS_MAIN(TestPlacement)

#include "tst_placement.moc"

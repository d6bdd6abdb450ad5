// Radio groups and picture buttons: item placement, item index, tab stop, arrows, kinds, glyphs.
#include "bitbtn.h"
#include "radiogroup.h"
#include "testsupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>

// Checks radio groups and picture buttons by building real widgets, driving them through setters,
// clicks and keys, and reading back geometry, focus policy, pixels and signals. Each test makes
// its own widgets on the stack or as children of a local window, so no state passes between tests.
// Layout, index and picture tests need no visible window, while keyboard tests first wait for
// theirs to be active, because focus depends on it. Click signals are counted with a spy set up
// before the input is sent.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    void itemPlacement_data() {
        // The rows fit one calculation: the group's height less 18, divided by the number of
        // items, gives the item height, and the width is the group's less 10. For 185x73 with 3
        // items, 55 / 3 gives 18, and the tops run 14, 32, 50.
        QTest::addColumn<QSize>("group");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<QSize>("item");
        QTest::newRow("engine, 185x73, 3 items")
            << QSize(185, 73) << 3 << QList<int>{14, 32, 50} << QSize(175, 18);
        QTest::newRow("air conditioning, 129x73, 3 items")
            << QSize(129, 73) << 3 << QList<int>{14, 32, 50} << QSize(119, 18);
        QTest::newRow("range, 297x153, 5 items")
            << QSize(297, 153) << 5 << QList<int>{14, 41, 68, 95, 122} << QSize(287, 27);
        // 77 - 18 = 59, and three items of 19 take 57. Half of the 2 pixels left over goes above
        // the first item, moving it from 14 to 15.
        QTest::newRow("remainder split above, 100x77, 3 items")
            << QSize(100, 77) << 3 << QList<int>{15, 34, 53} << QSize(90, 19);
    }
    void itemPlacement() {
        QFETCH(QSize, group);
        QFETCH(int, count);
        QFETCH(QList<int>, tops);
        QFETCH(QSize, item);
        TRadioGroup radio;
        radio.resize(group);
        QStringList items;
        for (int i = 0; i < count; ++i) {
            items << QStringLiteral("item %1").arg(i);
        }
        // The group is never shown, so the buttons must get their places without waiting for a
        // show or resize event.
        radio.setItems(items);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(radio.button(i)->geometry(), QRect(QPoint(8, tops[i]), item));
        }
    }

    void itemIndexFollowsTheCheckedButton() {
        TRadioGroup radio;
        radio.setItems({"a", "b", "c"});
        // New items start with none selected, which is index -1.
        QCOMPARE(radio.ItemIndex(), -1);
        radio.setItemIndex(2);
        QCOMPARE(radio.ItemIndex(), 2);
        QVERIFY(radio.button(2)->isChecked());
        radio.button(0)->click();
        QCOMPARE(radio.ItemIndex(), 0);
        // Setting -1 clears the selection again, even after a click.
        radio.setItemIndex(-1);
        QCOMPARE(radio.ItemIndex(), -1);
        radio.setItemIndex(1);
        // The selection is kept by position, not by text: index 1 was "b" and is now "y".
        radio.setItems({"x", "y", "z", "w"});
        QCOMPARE(radio.ItemIndex(), 1);
        QCOMPARE(radio.button(1)->text(), QStringLiteral("y"));
    }

    void onlyTheSelectedButtonIsATabStop() {
        TRadioGroup radio;
        radio.setItems({"a", "b", "c"});
        radio.setItemIndex(1);
        // ClickFocus leaves the button out of the Tab order but still lets the mouse focus it;
        // StrongFocus accepts both. Tab therefore stops once per group, at the selected item.
        QCOMPARE(radio.button(0)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(radio.button(1)->focusPolicy(), Qt::StrongFocus);
        // A user's click must move the tab stop just as setItemIndex does.
        radio.button(2)->click();
        QCOMPARE(radio.button(1)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(radio.button(2)->focusPolicy(), Qt::StrongFocus);
    }

    void arrowsMoveTheSelection() {
        QWidget window;
        auto* const radio = new TRadioGroup(&window);
        radio->setGeometry(0, 0, 185, 73);
        radio->setItems({"a", "b", "c"});
        radio->setItemIndex(0);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        radio->button(0)->setFocus();
        // Each key goes to whatever has the focus now, because an arrow moves the focus along with
        // the selection. Sending them all to button 0 would not test that.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(radio->ItemIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), radio->button(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(radio->ItemIndex(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(radio->ItemIndex(), 1);
    }

    void glyphHasTransparentBackgroundAndADisabledImage() {
        TBitBtn button;
        button.setGlyph(QPixmap(QStringLiteral(":/buttons/calculator.xpm")));
        QCOMPARE(button.iconSize(), QSize(16, 16));
        const QImage normal = button.icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = button.icon().pixmap(16, 16, QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QCOMPARE(qAlpha(normal.pixel(0, 15)), 0);        // olive background
        // qRgb gives full opacity and the whole pixel value is compared, so these lines also prove
        // that the drawing itself is not transparent.
        QCOMPARE(normal.pixel(2, 1), qRgb(0, 0, 0));     // black outline
        QCOMPARE(normal.pixel(7, 4), qRgb(0, 255, 255)); // aqua display digit
        QCOMPARE(normal.pixel(8, 13), qRgb(255, 0, 0));  // red key
        // The disabled picture is made of grey and white, not of paler versions of the colours,
        // and keeps the transparent background.
        QCOMPARE(disabled.pixel(3, 0), qRgb(127, 127, 127));
        QCOMPARE(disabled.pixel(3, 2), qRgb(255, 255, 255));
        QCOMPARE(qAlpha(disabled.pixel(0, 0)), 0);
    }

    void kindsBringTheirPictures_data() {
        QTest::addColumn<int>("kind");
        // Passed as int, which QTest handles without the enum being registered as a metatype; the
        // test casts it back.
        QTest::newRow("help") << int(TBitBtn::bkHelp);
        QTest::newRow("close") << int(TBitBtn::bkClose);
    }
    void kindsBringTheirPictures() {
        QFETCH(int, kind);
        TBitBtn button;
        button.setKind(static_cast<TBitBtn::Kind>(kind));
        QCOMPARE(button.iconSize(), QSize(18, 18));
        QVERIFY(!button.icon().pixmap(18, 18, QIcon::Normal).isNull());
        // The disabled picture must be an image of its own, not the normal one repeated.
        QVERIFY(button.icon().pixmap(18, 18, QIcon::Normal).toImage() !=
                button.icon().pixmap(18, 18, QIcon::Disabled).toImage());
    }

    void closeKindClosesItsWindowInsteadOfClicking() {
        QWidget window;
        auto* const button = new TBitBtn(&window);
        button->setKind(TBitBtn::bkClose);
        // Set up before the click, so that a signal sent while the window closes would be counted
        // too.
        QSignalSpy clicks(button, &TBitBtn::Click);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(clicks.count(), 0);
    }

    void otherKindsRaiseTheClick_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("no kind") << int(TBitBtn::bkCustom);
        // With no help context to open, the help kind falls back to an ordinary click.
        QTest::newRow("help, no help context") << int(TBitBtn::bkHelp);
    }
    void otherKindsRaiseTheClick() {
        QFETCH(int, kind);
        QWidget window;
        auto* const button = new TBitBtn(&window);
        button->setKind(static_cast<TBitBtn::Kind>(kind));
        QSignalSpy clicks(button, &TBitBtn::Click);
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // The signal's first argument is the button that was clicked, so a handler can tell which
        // one sent it.
        QCOMPARE(clicks.at(0).at(0).value<QObject*>(), button);
        QVERIFY(window.isVisible());
    }

    void keysOnAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space presses") << int(Qt::Key_Space) << 1;
        // The window is a plain QWidget, so there is no dialog to pass Enter to a default button;
        // the press has to come from the button itself.
        QTest::newRow("enter presses") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad enter presses") << int(Qt::Key_Enter) << 1;
        QTest::newRow("escape does nothing") << int(Qt::Key_Escape) << 0;
    }
    void keysOnAFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, clicks);
        QWidget window;
        auto* const button = new TBitBtn(&window);
        QSignalSpy spy(button, &TBitBtn::Click);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        // A real keypad Enter carries the keypad modifier, so the simulated key does too.
        QTest::keyClick(button, static_cast<Qt::Key>(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(spy.count(), clicks);
    }

    void enterInAnEditPressesNoButtonEvenInADialog() {
        QDialog dialog;
        auto* const edit = new QLineEdit(&dialog);
        auto* const button = new TBitBtn(&dialog);
        button->move(0, 40);
        QSignalSpy spy(button, &TBitBtn::Click);
        // In a QDialog, a QPushButton is autoDefault unless told otherwise, and the dialog would
        // then press it when Enter is typed in the edit. Both flags must stay off to prevent that.
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(spy.count(), 0);
    }
};

DAVI_TEST_MAIN(TestControls)
#include "tst_controls.moc"

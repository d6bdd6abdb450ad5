// The hint rule: which hint shows where, its text, its timing, and the accessible descriptions.
#include "hints.h"
#include "radiogroup.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolTip>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// A window shaped like the main window: a hinted picker and edit, an unhinted edit and group,
// and a hinted group whose check box and radio group take their hint from it.
struct HintedWindow {
    // The raw pointers below own nothing: each widget is parented to this window or to one of its
    // groups, and goes with it when the fixture ends.
    QWidget window;
    QGroupBox* plainBox = new QGroupBox(QStringLiteral("plain"), &window);
    QDateEdit* picker = new QDateEdit(plainBox);
    QLineEdit* hintedEdit = new QLineEdit(plainBox);
    QLineEdit* plainEdit = new QLineEdit(plainBox);
    TRadioGroup* plainRadio = new TRadioGroup(plainBox);
    QGroupBox* optionsBox = new QGroupBox(QStringLiteral("options"), &window);
    QCheckBox* check = new QCheckBox(QStringLiteral("check"), optionsBox);
    TRadioGroup* optionsRadio = new TRadioGroup(optionsBox);

    HintedWindow() {
        window.resize(400, 300);
        plainBox->setGeometry(0, 0, 400, 150);
        picker->setGeometry(150, 20, 120, 21);
        hintedEdit->setGeometry(150, 44, 120, 21);
        // Same height on screen as the picker but to its left (10 to 130 against 150 to 270), so a
        // move between the two never starts inside the other.
        plainEdit->setGeometry(10, 20, 120, 21);
        plainRadio->setGeometry(10, 70, 185, 73);
        plainRadio->setItems({"a", "b"});
        optionsBox->setGeometry(0, 150, 400, 150);
        // Starts below the radio group, which ends at 16 + 73 = 89, so the centre of the check box
        // belongs to no other control.
        check->setGeometry(16, 104, 129, 17);
        optionsRadio->setGeometry(8, 16, 129, 73);
        optionsRadio->setItems({"x", "y", "z"});
        // The casts give the list a single element type, which the braces could not deduce from
        // three different classes. The other controls stay unmarked, so a hint found for them has
        // to come from a parent.
        for (QWidget* hinted : {static_cast<QWidget*>(picker), static_cast<QWidget*>(hintedEdit),
                                static_cast<QWidget*>(optionsBox)}) {
            HintManager::setShowHint(hinted, true);
        }
        picker->setToolTip(QStringLiteral("Date"));
        // The bar divides a short text from a longer one; the tests expect "Km" alone.
        hintedEdit->setToolTip(QStringLiteral("Km|long help"));
        optionsBox->setToolTip(QStringLiteral("Options"));
        // Comes last because the descriptions are drawn from the marks and texts set above.
        HintManager::updateDescriptions(&window);
    }

    // Lets the data rows, which are built before any fixture exists, refer to widgets by text. The
    // map is rebuilt from this fixture's widgets at each call, and at() throws for a name that is
    // not listed, the empty one included.
    QWidget* named(const QString& name) {
        const std::map<QString, QWidget*> widgets{
            {"window", &window},
            {"plain group", plainBox},
            {"picker", picker},
            {"picker's inner edit", picker->findChild<QLineEdit*>()},
            {"hinted edit", hintedEdit},
            {"plain edit", plainEdit},
            {"radio item of plain group", plainRadio->button(0)},
            {"options group", optionsBox},
            {"check box in options", check},
            {"radio group in options", optionsRadio},
            {"radio item in options", optionsRadio->button(1)},
        };
        return widgets.at(name);
    }

    // A QVERIFY that fails here returns from show() alone: the calling test carries on, already
    // marked as failed.
    void show() {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Moves onto the window's corner first: Qt drops a move to where the cursor already is.
void hover(QWidget* widget) {
    // The corner lies in plainBox, which has no hint, so the detour starts none. It also means
    // that a hover leaves the previous control for an unhinted one before it reaches the new one.
    QTest::mouseMove(widget->window(), QPoint(1, 1));
    QTest::mouseMove(widget, widget->rect().center());
}
} // namespace

// Each test builds its own window, but the hint manager behind Application is shared by all of
// them, so what one test leaves pending could reach the next.
class TestHints : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones too, when the fixture is already
    // destroyed. It stops a hint that is still waiting or showing.
    void cleanup() { Application->Hints().cancel(); }

    // "under" is the widget pointed at, "control" the one the hint belongs to, and "text" what it
    // shows. An empty control means that no hint is expected.
    void ruleByControl_data() {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("hinted picker") << "picker"
                                       << "picker"
                                       << "Date";
        QTest::newRow("inside the picker") << "picker's inner edit"
                                           << "picker"
                                           << "Date";
        QTest::newRow("only the part before |") << "hinted edit"
                                                << "hinted edit"
                                                << "Km";
        QTest::newRow("hinted group") << "options group"
                                      << "options group"
                                      << "Options";
        QTest::newRow("check box takes it from its group") << "check box in options"
                                                           << "check box in options"
                                                           << "Options";
        QTest::newRow("radio group takes it from its group") << "radio group in options"
                                                             << "radio group in options"
                                                             << "Options";
        // The answer is the radio group, neither the item itself nor the outer group, although the
        // text comes from the outer group.
        QTest::newRow("radio item shows its radio group's") << "radio item in options"
                                                            << "radio group in options"
                                                            << "Options";
        QTest::newRow("unhinted edit") << "plain edit"
                                       << ""
                                       << "";
        QTest::newRow("unhinted group") << "plain group"
                                        << ""
                                        << "";
        QTest::newRow("radio item of an unhinted group") << "radio item of plain group"
                                                         << ""
                                                         << "";
        QTest::newRow("the window") << "window"
                                    << ""
                                    << "";
    }
    void ruleByControl() {
        QFETCH(QString, under);
        QFETCH(QString, control);
        QFETCH(QString, text);
        HintedWindow fixture;
        // The rule is asked directly, so these rows need no visible window, mouse move or delay.
        QWidget* const found = HintManager::hintControl(fixture.named(under));
        // The empty name has to be tested first, since named() would throw for it.
        QCOMPARE(found, control.isEmpty() ? nullptr : fixture.named(control));
        QCOMPARE(found != nullptr ? HintManager::hintText(found) : QString(), text);
        if (found != nullptr) {
            // Read from the widget pointed at and not from the one found: the picker's inner edit
            // and the radio item must carry the description themselves.
            QCOMPARE(fixture.named(under)->accessibleDescription(), text);
        }
    }

    void changedHintReachesDescriptionsAndNextShowing() {
        HintedWindow fixture;
        // The tool tip is changed after the constructor's updateDescriptions() and that call is
        // not repeated, so the new text has to spread from setToolTip() alone.
        fixture.optionsBox->setToolTip(QStringLiteral("Valeur 700"));
        QCOMPARE(fixture.check->accessibleDescription(), QStringLiteral("Valeur 700"));
        QCOMPARE(fixture.optionsRadio->button(0)->accessibleDescription(),
                 QStringLiteral("Valeur 700"));
        fixture.show();
        hover(fixture.check);
        // Polls until the text matches; the ten seconds are an upper limit, not a fixed wait.
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("Valeur 700"), 10000);
    }

    void hintAppearsAfterRestAndGoesAway() {
        HintedWindow fixture;
        fixture.show();
        hover(fixture.picker);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
        QCOMPARE(QToolTip::text(), QStringLiteral("Date"));
        QCOMPARE(Application->Hints().shownFor(), fixture.picker);
        // The mouse stays where it is, so the hint has to go away by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 15000);
        QCOMPARE(Application->Hints().shownFor(), nullptr);
    }

    void movingStraightToAnotherHintShowsItAtOnce() {
#ifdef Q_OS_WIN
        // Wine's ntdll exports this function and the one of Windows does not, so a non-null
        // address means the test runs under Wine.
        if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
            QSKIP("Under Wine the hint stays on the first control after a synthetic move");
        }
#endif
        HintedWindow fixture;
        fixture.show();
        hover(fixture.picker);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
        // A direct move, not hover(): the detour over the window's corner would cross an unhinted
        // control and take the first hint away before the second is reached.
        QTest::mouseMove(fixture.hintedEdit, fixture.hintedEdit->rect().center());
        // Compared without waiting, so a hint that went through the usual delay again would fail
        // here.
        QCOMPARE(QToolTip::text(), QStringLiteral("Km"));
        QCOMPARE(Application->Hints().shownFor(), fixture.hintedEdit);
    }

    void unhintedControlShowsNothingAndHidesAHint() {
        HintedWindow fixture;
        fixture.show();
        hover(fixture.picker);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
        hover(fixture.plainEdit);
        QVERIFY(!QToolTip::isVisible());
        // Without this wait, a hint wrongly started for the plain edit would go unnoticed simply
        // because its delay had not yet run out.
        QTest::qWait(HintManager::ShowDelay * 2);
        QVERIFY(!QToolTip::isVisible());
    }

    void qtOwnToolTipEventShowsNothing() {
        HintedWindow fixture;
        fixture.show();
        // Qt's event takes the position twice, in the widget's coordinates and in the screen's.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), fixture.picker->mapToGlobal(QPoint(5, 5)));
        // sendEvent() returns once the event is handled, so the check below needs no wait.
        QApplication::sendEvent(fixture.picker, &help);
        QVERIFY(!QToolTip::isVisible());
    }
};

DAVI_TEST_MAIN(TestHints)
#include "tst_hints.moc"

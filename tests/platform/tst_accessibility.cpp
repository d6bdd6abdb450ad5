// What assistive technology is given: form roles, radio-group names, button names and actions,
// units in the descriptions, the text of entry fields as screen readers walk it.
#include "accessibility.h"
#include "bitbtn.h"
#include "datetimepicker.h"
#include "descriptions.h"
#include "form.h"
#include "hints.h"
#include "radiogroup.h"
#include "testsupport.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {
// Qt owns the interface and drops it with its object, so the tests keep bare pointers and never
// delete them.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces that `object` names through `relation`.
QList<QAccessibleInterface*> related(QObject* object, QAccessible::Relation relation) {
    QList<QAccessibleInterface*> found;
    // The order given by the interface is kept, since the radio-group test matches it against the
    // button indexes.
    for (const auto& [iface, kind] : accessible(object)->relations(relation)) {
        found.append(iface);
    }
    return found;
}

// A radio group inside a titled box, as the engine choice sits in the vehicle's box.
struct GroupedWindow {
    // The second item is selected so that one checked and one unchecked item can be compared.
    GroupedWindow() {
        outer.setTitle(QStringLiteral("Renseignement concernant le véhicule"));
        group.setTitle(QStringLiteral("Motorisation"));
        group.setItems({QStringLiteral("Essence"), QStringLiteral("Diesel")});
        group.setItemIndex(1);
    }
    // Parents are declared before their children. Members are destroyed in reverse, so each child
    // detaches itself first; the other way round a parent would try to delete a member of this
    // struct.
    QWidget window;
    QGroupBox outer{&window};
    TRadioGroup group{&outer};
};

// An entry field with its hint and, beside it, the label that shows its unit.
struct FieldWithUnit {
    // `unitFor` is the object name of the field the unit belongs to: "Edit1" ties the label to
    // `field`, "Edit2" to `other`.
    explicit FieldWithUnit(const QString& unitFor) {
        field.setObjectName(QStringLiteral("Edit1"));
        other.setObjectName(QStringLiteral("Edit2"));
        unit.setProperty("unitOf", unitFor);
    }
    QWidget window;
    QLineEdit field{&window};
    QLineEdit other{&window};
    QLabel unit{QStringLiteral("Km"), &window};
};

// An entry of the kind named ("edit", "read-only edit" as the prices, "date") showing `text`.
struct Entry {
    // Both widgets exist whatever the kind; `widget` points to the one under test. A date text
    // must be in the form dd/MM/yyyy to be parsed.
    Entry(const QString& kind, const QString& text) {
        if (kind == QLatin1String("date")) {
            date.setDate(QDate::fromString(text, QStringLiteral("dd/MM/yyyy")));
            widget = &date;
        } else {
            edit.setReadOnly(kind == QLatin1String("read-only edit"));
            edit.setText(text);
            widget = &edit;
        }
    }
    QWidget window;
    QLineEdit edit{&window};
    TDateTimePicker date{&window};
    QWidget* widget = nullptr;
};
} // namespace

// The tests build real widgets, ask Qt for their accessible interfaces and compare the answers
// with what a screen reader should get. A function ending in _data fills the table for the test of
// the same name, which runs once per row and fetches its columns by name and type.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void formsAreWindowsNamedByTheirTitles_data() {
        // The form's place in the order of creation: 0 for the first, 1 for the second.
        QTest::addColumn<int>("created");
        QTest::addColumn<int>("role");
        QTest::newRow("the main form is a frame") << 0 << int(QAccessible::Window);
        QTest::newRow("a later form is a dialog of it") << 1 << int(QAccessible::Dialog);
    }
    void formsAreWindowsNamedByTheirTitles() {
        QFETCH(int, created);
        QFETCH(int, role);
        TForm* first = nullptr;
        TForm* second = nullptr;
        // Both forms are created for either row, in this order, because the expected role depends
        // on which came first.
        Application->CreateForm(first);
        Application->CreateForm(second);
        // A failed comparison returns from the function at once; the guard still destroys the
        // forms, so that the next row starts with none.
        const auto cleanup = qScopeGuard([] { Application->DestroyForms(); });
        TForm* const form = created == 0 ? first : second;
        form->setWindowTitle(QStringLiteral("Davi Diriz 1.0"));
        QCOMPARE(int(accessible(form)->role()), role);
        QCOMPARE(accessible(form)->text(QAccessible::Name), QStringLiteral("Davi Diriz 1.0"));
        // A second title shows that the name is read from the current title and not fixed at the
        // first query.
        form->setWindowTitle(QStringLiteral("A propos"));
        QCOMPARE(accessible(form)->text(QAccessible::Name), QStringLiteral("A propos"));
    }

    // The enclosing box has a title as well, so a name taken from the wrong box would show. The
    // same interface is asked after each change, which checks that it answers from the widget's
    // present state.
    void radioGroupIsNamedByItsOwnTitle() {
        GroupedWindow fixture;
        QAccessibleInterface* const group = accessible(&fixture.group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Motorisation"));
        fixture.group.setTitle(QStringLiteral("Climatisation"));
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Climatisation"));
        // A name set explicitly takes precedence over the title.
        fixture.group.setAccessibleName(QStringLiteral("Choix du moteur"));
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Choix du moteur"));
    }

    // Checks the link in both directions: the group lists its items as labelled by it, and each
    // item gives the group, and nothing else, as its label.
    void radioItemsAreNamedAndLabelledByTheirGroup() {
        GroupedWindow fixture;
        QAccessibleInterface* const group = accessible(&fixture.group);
        const QList<QAccessibleInterface*> labelled =
            related(&fixture.group, QAccessible::Labelled);
        // Comes before the loop because a failure returns here, which keeps labelled.at(index)
        // within range.
        QCOMPARE(labelled.size(), 2);
        for (int index = 0; index < 2; ++index) {
            QRadioButton* const item = fixture.group.button(index);
            QCOMPARE(accessible(item)->role(), QAccessible::RadioButton);
            QCOMPARE(accessible(item)->text(QAccessible::Name), fixture.group.Items().at(index));
            QCOMPARE(related(item, QAccessible::Label), QList<QAccessibleInterface*>{group});
            QCOMPARE(labelled.at(index), accessible(item));
        }
        QVERIFY(accessible(fixture.group.button(1))->state().checked);
        QVERIFY(!accessible(fixture.group.button(0))->state().checked);
    }

    void buttonIsNamedByItsTrimmedCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // Blanks are expected to go from the ends only; those between the words stay in the name.
        QTest::newRow("two leading blanks") << "  Effectuer le calcul"
                                            << "Effectuer le calcul";
        QTest::newRow("one leading blank") << " Fermer"
                                           << "Fermer";
        QTest::newRow("blanks on both sides") << " A propos "
                                              << "A propos";
        QTest::newRow("no blank") << "OK"
                                  << "OK";
    }
    void buttonIsNamedByItsTrimmedCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        TBitBtn button;
        button.setKind(TBitBtn::bkHelp);
        // Set after the kind, so that the row's caption is the one in force when the name is read.
        button.setText(caption);
        QAccessibleInterface* const iface = accessible(&button);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // Trimming concerns the accessible name alone: the button's own text keeps its blanks.
        QCOMPARE(button.text(), caption);
        // The picture is part of the button, not a node of its own.
        QCOMPARE(iface->childCount(), 0);
    }

    // Presses the button through its action interface, first enabled and then disabled, counting
    // the clicks it raises.
    void buttonPressActionRaisesItsClick() {
        TBitBtn button;
        button.setText(QStringLiteral("  Effectuer le calcul"));
        QSignalSpy clicks(&button, &TBitBtn::Click);
        QAccessibleActionInterface* const action = accessible(&button)->actionInterface();
        QVERIFY(action != nullptr);
        QCOMPARE(action->actionNames().value(0), QAccessibleActionInterface::pressAction());
        action->doAction(QAccessibleActionInterface::pressAction());
        // Retries for a while, since the click may come after doAction has returned.
        QTRY_COMPARE(clicks.size(), 1);

        button.setEnabled(false);
        // A disabled button must neither offer the press action nor obey it when it is asked for
        // all the same.
        QVERIFY(!action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
        // A plain wait, because a retrying comparison would pass at once on the count of 1 and
        // miss a late second click.
        QTest::qWait(300);
        QCOMPARE(clicks.size(), 1);
    }

    void closeKindPressActionClosesItsWindow() {
        QWidget window;
        TBitBtn button(&window);
        button.setKind(TBitBtn::bkClose);
        button.setText(QStringLiteral(" Fermer"));
        window.show();
        // The window has to be on screen first, or its being invisible at the end would prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        accessible(&button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!window.isVisible());
    }

    // Screen readers find a line by walking the attribute runs: an empty run at every offset
    // made Orca read "2026" for 20262.
    void entryTextIsOneAttributeRunReadWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("mileage, at its first digit") << "edit"
                                                     << "95000" << 0;
        QTest::newRow("mileage, at its last digit") << "edit"
                                                    << "95000" << 4;
        // Offset 5 is the cursor position behind the last of five digits, where there is no
        // character but the line still has to be found.
        QTest::newRow("mileage, after its end") << "edit"
                                                << "95000" << 5;
        QTest::newRow("price, inside") << "read-only edit"
                                       << "20262" << 2;
        QTest::newRow("price, at its last digit") << "read-only edit"
                                                  << "17222" << 4;
        QTest::newRow("text with a blank") << "edit"
                                           << "12 000" << 3;
        // With no text the one run is empty, from 0 to 0.
        QTest::newRow("empty field") << "edit"
                                     << "" << 0;
        QTest::newRow("date, at its first digit") << "date"
                                                  << "10/03/2007" << 0;
        QTest::newRow("date, at the year's last digit") << "date"
                                                        << "10/03/2007" << 9;
    }
    // Asks for the attribute run and the line at one offset; both must cover the whole text
    // wherever the offset lies. For "95000" that is 0 to 5 at offsets 0, 4 and 5 alike.
    void entryTextIsOneAttributeRunReadWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, offset);
        Entry entry(kind, text);
        QAccessibleInterface* const iface = accessible(entry.widget);
        QCOMPARE(iface->role(), kind == "date" ? QAccessible::SpinBox : QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Value), text);
        QAccessibleTextInterface* const textIface = iface->textInterface();
        QVERIFY(textIface != nullptr);
        QCOMPARE(textIface->characterCount(), text.size());

        // -1 is no valid position, so a call that leaves the bounds unset is noticed.
        int start = -1;
        int end = -1;
        QCOMPARE(textIface->attributes(offset, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(0, int(text.size())));
        QCOMPARE(textIface->text(start, end), text);

        // Reset, or the bounds from the attribute query could pass for those of the line.
        start = end = -1;
        QCOMPARE(textIface->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), text);
        QCOMPARE(std::pair(start, end), std::pair(0, int(text.size())));
        // Behind the last character there is none to read, so that offset is left out here. In "12
        // 000", offset 3 gives "0" with bounds 3 and 4.
        if (offset < text.size()) {
            QCOMPARE(textIface->textAtOffset(offset, QAccessible::CharBoundary, &start, &end),
                     text.mid(offset, 1));
            QCOMPARE(std::pair(start, end), std::pair(offset, offset + 1));
        }
    }

    void entryIsEditedThroughItsInterfaceUnlessReadOnly_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("afterReplace");
        // Replacing the first character by 8 turns 95000 into 85000, while the read-only price
        // must stay 20262.
        QTest::newRow("mileage") << "edit"
                                 << "95000" << true << "85000";
        QTest::newRow("price") << "read-only edit"
                               << "20262" << false << "20262";
    }
    void entryIsEditedThroughItsInterfaceUnlessReadOnly() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, editable);
        QFETCH(QString, afterReplace);
        Entry entry(kind, text);
        QAccessibleInterface* const iface = accessible(entry.widget);
        QCOMPARE(bool(iface->state().editable), editable);
        QCOMPARE(bool(iface->state().readOnly), !editable);
        QVERIFY(!iface->state().passwordEdit);
        // Called for the read-only entry as well, so the interface has to exist there and leave
        // the text alone.
        iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("8"));
        QCOMPARE(entry.edit.text(), afterReplace);
        QAccessibleTextInterface* const textIface = iface->textInterface();
        // Selecting is allowed in both cases. The end is exclusive: 1 to 3 covers two characters,
        // "50" of 85000 or "02" of 20262.
        textIface->setSelection(0, 1, 3);
        int start = -1;
        int end = -1;
        textIface->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        QCOMPARE(entry.edit.selectedText(), afterReplace.mid(1, 2));
        // The cursor moved by the selection must be the same seen from the interface and from the
        // widget.
        QCOMPARE(textIface->cursorPosition(), entry.edit.cursorPosition());
    }

    void unitFollowsTheHintInTheDescription_data() {
        QTest::addColumn<QString>("unitFor");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("description");
        // The field under test is Edit1. Rows that give the unit to Edit2 show that a neighbour's
        // unit is not picked up.
        QTest::newRow("hint, then unit") << "Edit1"
                                         << "Kilométrage réel du véhicule"
                                         << "Kilométrage réel du véhicule, en Km";
        QTest::newRow("unit alone without a hint") << "Edit1"
                                                   << ""
                                                   << "en Km";
        QTest::newRow("hint alone when the unit is another field's")
            << "Edit2"
            << "Kilométrage réel du véhicule"
            << "Kilométrage réel du véhicule";
        QTest::newRow("nothing without hint or unit") << "Edit2"
                                                      << ""
                                                      << "";
    }
    void unitFollowsTheHintInTheDescription() {
        QFETCH(QString, unitFor);
        QFETCH(QString, hint);
        QFETCH(QString, description);
        FieldWithUnit fixture(unitFor);
        // Without a hint the field is left untouched, so the description can come from the unit
        // alone.
        if (!hint.isEmpty()) {
            fixture.field.setToolTip(hint);
            HintManager::setShowHint(&fixture.field, true);
        }
        // Runs after the hint is set, so that hint and unit are both there when the description is
        // put together.
        HintManager::updateDescriptions(&fixture.window);
        QCOMPARE(fixture.field.accessibleDescription(), description);
        // The widget's property and the interface's answer are compared separately, as assistive
        // technology sees the second.
        QCOMPARE(accessible(&fixture.field)->text(QAccessible::Description), description);
    }

    void changedHintKeepsTheUnit() {
        FieldWithUnit fixture(QStringLiteral("Edit1"));
        fixture.field.setToolTip(QStringLiteral("Kilométrage réel du véhicule"));
        HintManager::setShowHint(&fixture.field, true);
        HintManager::updateDescriptions(&fixture.window);
        // No second updateDescriptions follows: the new hint alone must renew the description, and
        // the unit must still be at its end.
        fixture.field.setToolTip(QStringLiteral("Le kilométrage normal est de 45000 km"));
        QCOMPARE(fixture.field.accessibleDescription(),
                 QStringLiteral("Le kilométrage normal est de 45000 km, en Km"));
        // The label is found from the field it belongs to; the neighbouring field, which has no
        // unit, gets a null pointer.
        QCOMPARE(unitLabelOf(&fixture.field), &fixture.unit);
        QCOMPARE(unitLabelOf(&fixture.other), nullptr);
    }
};

DAVI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

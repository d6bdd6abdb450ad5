// What assistive technology is given: form roles, radio-group names, button names and actions,
// units in the descriptions.
#include "accessibility.h"
#include "bitbtn.h"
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
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces that `object` names through `relation`.
QList<QAccessibleInterface*> related(QObject* object, QAccessible::Relation relation) {
    QList<QAccessibleInterface*> found;
    for (const auto& [iface, kind] : accessible(object)->relations(relation)) {
        found.append(iface);
    }
    return found;
}

// A radio group inside a titled box, as the engine choice sits in the vehicle's box.
struct GroupedWindow {
    GroupedWindow() {
        outer.setTitle(QStringLiteral("Renseignement concernant le véhicule"));
        group.setTitle(QStringLiteral("Motorisation"));
        group.setItems({QStringLiteral("Essence"), QStringLiteral("Diesel")});
        group.setItemIndex(1);
    }
    QWidget window;
    QGroupBox outer{&window};
    TRadioGroup group{&outer};
};

// An entry field with its hint and, beside it, the label that shows its unit.
struct FieldWithUnit {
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
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void formsAreWindowsNamedByTheirTitles_data() {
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
        Application->CreateForm(first);
        Application->CreateForm(second);
        const auto cleanup = qScopeGuard([] { Application->DestroyForms(); });
        TForm* const form = created == 0 ? first : second;
        form->setWindowTitle(QStringLiteral("Davi Diriz 1.0"));
        QCOMPARE(int(accessible(form)->role()), role);
        QCOMPARE(accessible(form)->text(QAccessible::Name), QStringLiteral("Davi Diriz 1.0"));
        form->setWindowTitle(QStringLiteral("A propos"));
        QCOMPARE(accessible(form)->text(QAccessible::Name), QStringLiteral("A propos"));
    }

    void radioGroupIsNamedByItsOwnTitle() {
        GroupedWindow fixture;
        QAccessibleInterface* const group = accessible(&fixture.group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Motorisation"));
        fixture.group.setTitle(QStringLiteral("Climatisation"));
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Climatisation"));
        fixture.group.setAccessibleName(QStringLiteral("Choix du moteur"));
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Choix du moteur"));
    }

    void radioItemsAreNamedAndLabelledByTheirGroup() {
        GroupedWindow fixture;
        QAccessibleInterface* const group = accessible(&fixture.group);
        const QList<QAccessibleInterface*> labelled =
            related(&fixture.group, QAccessible::Labelled);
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
        button.setText(caption);
        QAccessibleInterface* const iface = accessible(&button);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(button.text(), caption);
        // The picture is part of the button, not a node of its own.
        QCOMPARE(iface->childCount(), 0);
    }

    void buttonPressActionRaisesItsClick() {
        TBitBtn button;
        button.setText(QStringLiteral("  Effectuer le calcul"));
        QSignalSpy clicks(&button, &TBitBtn::Click);
        QAccessibleActionInterface* const action = accessible(&button)->actionInterface();
        QVERIFY(action != nullptr);
        QCOMPARE(action->actionNames().value(0), QAccessibleActionInterface::pressAction());
        action->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(clicks.size(), 1);

        button.setEnabled(false);
        QVERIFY(!action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300);
        QCOMPARE(clicks.size(), 1);
    }

    void closeKindPressActionClosesItsWindow() {
        QWidget window;
        TBitBtn button(&window);
        button.setKind(TBitBtn::bkClose);
        button.setText(QStringLiteral(" Fermer"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        accessible(&button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!window.isVisible());
    }

    void unitFollowsTheHintInTheDescription_data() {
        QTest::addColumn<QString>("unitFor");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("description");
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
        if (!hint.isEmpty()) {
            fixture.field.setToolTip(hint);
            HintManager::setShowHint(&fixture.field, true);
        }
        HintManager::updateDescriptions(&fixture.window);
        QCOMPARE(fixture.field.accessibleDescription(), description);
        QCOMPARE(accessible(&fixture.field)->text(QAccessible::Description), description);
    }

    void changedHintKeepsTheUnit() {
        FieldWithUnit fixture(QStringLiteral("Edit1"));
        fixture.field.setToolTip(QStringLiteral("Kilométrage réel du véhicule"));
        HintManager::setShowHint(&fixture.field, true);
        HintManager::updateDescriptions(&fixture.window);
        fixture.field.setToolTip(QStringLiteral("Le kilométrage normal est de 45000 km"));
        QCOMPARE(fixture.field.accessibleDescription(),
                 QStringLiteral("Le kilométrage normal est de 45000 km, en Km"));
        QCOMPARE(unitLabelOf(&fixture.field), &fixture.unit);
        QCOMPARE(unitLabelOf(&fixture.other), nullptr);
    }
};

DAVI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

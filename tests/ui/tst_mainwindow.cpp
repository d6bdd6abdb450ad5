// The main and about windows: layout, initial state, tab order, hints and the calculate command.
#include "uitestsupport.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolTip>

namespace {
// The part before the first dot picks the window: "Form1" gives that form, and other text gives
// Form2. With nothing after the dot the window itself is returned. Otherwise the search goes
// through the children at every depth, so "Form1.Label1" finds the label although it sits inside
// GroupBox1. An unknown name gives null, which layout() checks before it uses the widget.
QWidget* control(const QString& path) {
    const QString window = path.section(QLatin1Char('.'), 0, 0);
    const QString name = path.section(QLatin1Char('.'), 1);
    QWidget* const form = window == QLatin1String("Form1") ? static_cast<QWidget*>(Form1)
                                                           : static_cast<QWidget*>(Form2);
    return name.isEmpty() ? form : form->findChild<QWidget*>(name);
}

// Reads the text from the class that holds it, trying one cast after the other. A widget that is
// none of the four kinds and no window, such as the date field, gives an empty string, which is
// what its row in layout_data() expects.
QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return widget->isWindow() ? widget->windowTitle() : QString();
}

// The refused entry stands between the quotes exactly as it was typed, blanks included: "95000 "
// must come back as '95000 ' and an empty field as ''. A test that compares with this also checks
// that the program did not trim the entry first.
QString message(const QString& text) {
    return QLatin1Char('\'') + text + QStringLiteral("' n'est pas une valeur entière correcte.");
}

// The order is age hint, options hint, mileage hint, guide price, trade-in price. These are the
// texts before a first calculation, and keysStartNothing() compares with them again to show that
// nothing was calculated.
const Outputs initialOutputs{"Date de première circulation", "Options",
                             "Kilométrage réel du véhicule", "", ""};

// The click is handled before this returns, so callers can read the errors and the outputs on the
// next line. The window need not be shown: emptyEntriesAtStart() clicks in one that is still
// hidden.
void calculate() {
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
}

// What enterExampleOne() followed by calculate() must give. The figures hang together: 39 months
// are 3 whole years and 3 months, and 81900 km are 39 times 2100 km. A change to the example's
// entries or to its day changes several of these texts at once.
const Outputs exampleOne{"Age du véhicule 3 ans ou 39 mois",
                         "Valeur Ajoutées par les options : 700 euros",
                         "Le kilométrage normal est de 81900 km", "9818", "8345"};
} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table, and the slot
// without that ending runs once for each row, fetching the columns by the same names and types.
// init() and cleanup() surround each of those runs, so a test starts with new windows and may
// change them freely.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Run on a system that lacks the about window's stand-ins too (tests/windows/without_faces.sh),
    // where the program must bring them: they must really be missing there, or the run proves
    // nothing.
    void initTestCase() {
        // The variable counts as set even when its value is empty. A failed check here makes Qt
        // Test skip the test functions altogether, so a run on the wrong system cannot pass.
        if (qEnvironmentVariableIsSet("DAVI_WITHOUT_STAND_INS")) {
            for (const QString& family : {QStringLiteral("Z003"), QStringLiteral("osifont")}) {
                QVERIFY2(!QFontDatabase::hasFamily(family), qPrintable(family + " is installed"));
            }
        }
    }
    void init() { createWindows(); }
    // Runs after a failed row as well, so one failure does not leave its windows to the next. The
    // hints are cancelled while the controls they belong to still exist, then the windows go.
    void cleanup() {
        Application->Hints().cancel();
        Application->DestroyForms();
    }

    // Positions are relative to the parent named in the row, not to the window: Edit3 at 144, 24
    // is measured from the corner of GroupBox3. For the two windows themselves the size alone is
    // compared, since where they stand on the screen is not part of the layout.
    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // The path serves as the row's name too, so a failure tells which control is meant. The
        // texts are read as UTF-8 because they hold accents and the euro sign.
        const auto row = [](const char* path, const char* parent, QRect geometry,
                            const char* text) {
            QTest::newRow(path) << QString::fromUtf8(path) << QString::fromUtf8(parent) << geometry
                                << QString::fromUtf8(text);
        };
        // Labels size themselves to their text: only their corner is checked.
        row("Form1", "", QRect(0, 0, 673, 387), "Davi Diriz 1.0");
        row("Form1.GroupBox1", "Form1", QRect(8, 8, 353, 185),
            "Renseignement concernant le véhicule");
        row("Form1.Label1", "GroupBox1", QRect(8, 24, 0, 0), "Date de mise en circulation :");
        row("Form1.Label2", "GroupBox1", QRect(8, 48, 0, 0), "Kilométrage du véhicule :");
        row("Form1.Label3", "GroupBox1", QRect(280, 48, 0, 0), "Km");
        row("Form1.Label4", "GroupBox1", QRect(8, 72, 0, 0), "Cote Diriz :");
        row("Form1.Label5", "GroupBox1", QRect(208, 64, 0, 0), "€");
        row("Form1.DateTimePicker1", "GroupBox1", QRect(152, 16, 121, 21), "");
        row("Form1.Edit1", "GroupBox1", QRect(152, 40, 121, 21), "");
        row("Form1.Edit2", "GroupBox1", QRect(80, 64, 121, 21), "");
        row("Form1.RadioGroup4", "GroupBox1", QRect(8, 96, 185, 73), "Motorisation");
        row("Form1.GroupBox2", "Form1", QRect(8, 200, 353, 177), "Options valorisantes");
        row("Form1.CheckBox1", "GroupBox2", QRect(16, 104, 129, 17), "Régulateur de vitesse");
        row("Form1.CheckBox2", "GroupBox2", QRect(16, 128, 97, 17), "Cuir");
        row("Form1.CheckBox3", "GroupBox2", QRect(16, 152, 105, 17), "Eclairage Xénon");
        row("Form1.CheckBox4", "GroupBox2", QRect(160, 104, 137, 17), "Toit ouvrant électrique");
        row("Form1.CheckBox5", "GroupBox2", QRect(160, 128, 57, 17), "ESP");
        row("Form1.RadioGroup2", "GroupBox2", QRect(8, 16, 129, 73), "Climatisation");
        row("Form1.RadioGroup3", "GroupBox2", QRect(152, 16, 185, 73), "Navigation");
        row("Form1.RadioGroup1", "Form1", QRect(368, 8, 297, 153), "Gamme du véhicule");
        row("Form1.GroupBox3", "Form1", QRect(368, 222, 297, 109), "Tarif");
        row("Form1.Label6", "GroupBox3", QRect(8, 32, 0, 0), "Prix diriz");
        row("Form1.Label7", "GroupBox3", QRect(8, 72, 0, 0), "Prix reprise garage");
        row("Form1.Label8", "GroupBox3", QRect(280, 32, 0, 0), "€");
        row("Form1.Label9", "GroupBox3", QRect(280, 72, 0, 0), "€");
        row("Form1.Edit3", "GroupBox3", QRect(144, 24, 129, 27), "");
        row("Form1.Edit4", "GroupBox3", QRect(144, 64, 129, 27), "");
        row("Form1.BitBtn1", "Form1", QRect(400, 176, 225, 30), "  Effectuer le calcul");
        row("Form1.BitBtn2", "Form1", QRect(384, 344, 113, 30), " A propos");
        row("Form1.BitBtn3", "Form1", QRect(536, 344, 113, 30), " Fermer");
        row("Form2", "", QRect(0, 0, 221, 162), "A propos");
        row("Form2.Label1", "Form2", QRect(30, 16, 0, 0), "Davi Diriz 1.0");
        row("Form2.Label2", "Form2", QRect(56, 72, 0, 0), "Rodize Software");
        row("Form2.BitBtn1", "Form2", QRect(64, 120, 91, 25), " Fermer");
    }
    void layout() {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* const widget = control(path);
        QVERIFY(widget != nullptr);
        // An empty parent marks a row for a top-level window.
        if (parent.isEmpty()) {
            QVERIFY(widget->isWindow());
            QCOMPARE(widget->size(), geometry.size());
        } else {
            // The forms carry no object name, so a control placed directly on one is recognised by
            // the parent's class: the row says "Form1" and the comparison is with "TForm1". Group
            // boxes have names and are compared by them. Giving a form an object name would make
            // these rows fail.
            QCOMPARE(widget->parentWidget()->objectName().isEmpty()
                         ? widget->parentWidget()->metaObject()->className()
                         : widget->parentWidget()->objectName(),
                     parent.startsWith(QLatin1String("Form")) ? QStringLiteral("T") + parent
                                                              : parent);
            // A label's width follows the font the system offers, so fixed numbers would hold on
            // one machine and fail on another. Comparing with the size hint still proves that the
            // label was fitted to its text.
            if (qobject_cast<QLabel*>(widget) != nullptr) {
                QCOMPARE(widget->pos(), geometry.topLeft());
                QCOMPARE(widget->size(), widget->sizeHint());
            } else {
                QCOMPARE(widget->geometry(), geometry);
            }
        }
        QCOMPARE(textOf(widget), text);
    }

    // The limit is where the neighbour to the right begins, or the width of the group box when
    // nothing follows. It repeats numbers from layout_data(): 152 is the left edge of the date
    // field, 353 the width of GroupBox1. Move a control there and its limit here has to move with
    // it.
    void labelsEndBeforeTheirControls_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("limit");
        QTest::newRow("date label, date picker") << "Label1" << 152;
        QTest::newRow("mileage label, mileage") << "Label2" << 152;
        QTest::newRow("Km, group frame") << "Label3" << 353;
        QTest::newRow("guide label, guide value") << "Label4" << 80;
        QTest::newRow("euro, Km label") << "Label5" << 280;
        QTest::newRow("Prix diriz, its price") << "Label6" << 144;
        QTest::newRow("Prix reprise garage, its price") << "Label7" << 144;
        QTest::newRow("euro, group frame") << "Label8" << 297;
    }
    void labelsEndBeforeTheirControls() {
        QFETCH(QString, label);
        QFETCH(int, limit);
        const QWidget* const widget = control(QStringLiteral("Form1.") + label);
        // QRect's right edge is the last column inside the rectangle, left + width - 1, hence the
        // strict comparison. A label at 8 that is 144 pixels wide ends at 151 and passes with a
        // limit of 152; one pixel more and it touches the field.
        QVERIFY2(widget->geometry().right() < limit,
                 qPrintable(QStringLiteral("ends at %1").arg(widget->geometry().right())));
    }

    // These are the fonts the program asks for. QFont::family() returns the requested name even
    // where the system draws with another face, so the rows hold without these families installed.
    // Which face is really drawn is the matter of aboutFaces().
    void fonts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("window") << "Form1"
                                << "MS Sans Serif" << 11 << false;
        QTest::newRow("labels") << "Form1.Label1"
                                << "MS Sans Serif" << 11 << false;
        QTest::newRow("euro") << "Form1.Label5"
                              << "MS Sans Serif" << 13 << false;
        QTest::newRow("price label") << "Form1.Label6"
                                     << "Times New Roman" << 16 << true;
        QTest::newRow("price euro") << "Form1.Label9"
                                    << "MS Sans Serif" << 13 << true;
        QTest::newRow("price") << "Form1.Edit4"
                               << "Times New Roman" << 16 << false;
        QTest::newRow("calculate") << "Form1.BitBtn1"
                                   << "MS Sans Serif" << 13 << true;
        QTest::newRow("about") << "Form1.BitBtn2"
                               << "MS Sans Serif" << 13 << false;
        QTest::newRow("about title") << "Form2.Label1"
                                     << "Quill" << 29 << true;
        QTest::newRow("about maker") << "Form2.Label2"
                                     << "Technical" << 15 << true;
        QTest::newRow("about close") << "Form2.BitBtn1"
                                     << "MS Sans Serif" << 11 << false;
    }
    void fonts() {
        QFETCH(QString, path);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font = control(path)->font();
        QCOMPARE(font.family(), family);
        // A font set in points would give -1 here, so this also checks that the sizes are set in
        // pixels and do not grow with the screen's resolution.
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
    }

    // The about window's faces: the family its definition names where a face of it is installed
    // (a copy of another face under that name, for the test), otherwise the stand-in the layout was
    // measured with, which the program brings where the system lacks it too (Windows). The window
    // is created after the face is installed, as at start-up, and shown: the program brings its
    // faces only then.
    void aboutFaces_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("drawn");
        const auto row = [](const char* name, const char* label, const char* installed,
                            const char* drawn) {
            QTest::newRow(name) << QString::fromLatin1(label) << QString::fromLatin1(installed)
                                << QString::fromLatin1(drawn);
        };
        // Wine keeps a face the process loaded once it is removed: the rows without come first.
        row("title, no Quill: Z003", "Label1", "", "Z003");
        row("maker, no Technical: osifont", "Label2", "", "osifont");
        row("title, Quill installed: Quill", "Label1", "Quill", "Quill");
        row("maker, Technical installed: Technical", "Label2", "Technical", "Technical");
    }
    void aboutFaces() {
        QFETCH(QString, label);
        QFETCH(QString, installed);
        QFETCH(QString, drawn);
        // init() has already created windows, before the row's face exists. They are dropped so
        // that the ones tested are built with the face in place.
        Application->DestroyForms();
        // Stays -1 in the rows that install nothing; Qt refuses to remove a font with that number,
        // so the guard below needs no case of its own for them.
        int face = -1;
        if (!installed.isEmpty()) {
            face =
                QFontDatabase::addApplicationFont(QStringLiteral(":/faces/%1.ttf").arg(installed));
            // A face that could not be loaded has no families, so the row stops here with a plain
            // cause instead of failing later on the drawn face.
            QCOMPARE(QFontDatabase::applicationFontFamilies(face), QStringList(installed));
        }
        // Runs however the function is left, also when a check below returns early. The windows go
        // before the face, so no label still uses it when it is removed. cleanup() then calls
        // DestroyForms() a second time with no windows left, which must stay allowed.
        const auto uninstall = qScopeGuard([face] {
            Application->DestroyForms();
            QFontDatabase::removeApplicationFont(face);
        });
        createWindows();
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        const auto* const text = Form2->findChild<QLabel*>(label);
        // Without its foundry: "Z003 [urw]" is Z003.
        QCOMPARE(QFontInfo(text->font()).family().section(QStringLiteral(" ["), 0, 0), drawn);
        // Each label sized to its text in the face it is drawn in, not in one drawn before.
        for (const QLabel* each : Form2->findChildren<QLabel*>()) {
            // The width is measured anew from the label's present font. A label sized while
            // another face was in use and not adjusted since would come out too narrow and cut its
            // text. Wider than needed is accepted.
            const int needed = QFontMetrics(each->font()).horizontalAdvance(each->text());
            QVERIFY2(each->width() >= needed,
                     qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                    .arg(each->objectName())
                                    .arg(each->width())
                                    .arg(needed)));
        }
    }

    void initialState() {
        QCOMPARE(Form1->DateTimePicker1->date(), QDate(2006, 3, 25));
        QVERIFY(Form1->DateTimePicker1->calendarPopup());
        // Day, month and year in the French order, so this also depends on the locale the tests
        // run with.
        QCOMPARE(Form1->DateTimePicker1->text(), QStringLiteral("25/03/2006"));
        QCOMPARE(Outputs::read(), initialOutputs);
        QVERIFY(Form1->Edit1->text().isEmpty() && Form1->Edit2->text().isEmpty());
        // Item indexes count from 0. tabOrder() relies on these four selections, because a group
        // is entered at its selected button.
        QCOMPARE(Form1->RadioGroup4->ItemIndex(), 2);
        QCOMPARE(Form1->RadioGroup1->ItemIndex(), 1);
        QCOMPARE(Form1->RadioGroup2->ItemIndex(), 1);
        QCOMPARE(Form1->RadioGroup3->ItemIndex(), 0);
        // layout() sees the title of a radio group but not its items, so two captions are checked
        // here, letter for letter.
        QCOMPARE(Form1->RadioGroup1->Items().at(2),
                 QStringLiteral("Moyenne inf. et tt terain loisir (M1,T2)"));
        QCOMPARE(Form1->RadioGroup2->Items().at(0), QStringLiteral("Aucunne"));
        for (const QCheckBox* box : Form1->GroupBox2->findChildren<QCheckBox*>()) {
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(Form1->Edit3->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(Form2->Label1->palette().color(QPalette::WindowText), QColor(0, 128, 128));
        QCOMPARE(Form2->Label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Application->MainForm(), Form1);
        // Creating the windows does not show them. A test that needs keyboard focus or the mouse
        // pointer has to call showMainWindow() itself.
        QVERIFY(!Form1->isVisible() && !Form2->isVisible());
        for (const TBitBtn* button :
             {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3, Form2->BitBtn1}) {
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            // In a Qt dialog, Enter presses a default or auto-default button. With both off, Enter
            // in a field starts nothing, which keysStartNothing() tries out with real keys.
            QVERIFY(!button->autoDefault() && !button->isDefault());
        }
        QCOMPARE(Form1->BitBtn2->kind(), TBitBtn::bkHelp);
        QCOMPARE(Form1->BitBtn3->kind(), TBitBtn::bkClose);
        QCOMPARE(Form2->BitBtn1->kind(), TBitBtn::bkClose);
    }

    // The accessible name is the label's text without its colon. The description is the control's
    // hint followed by its unit, or the unit alone where there is no hint: Edit1 has "Kilométrage
    // réel du véhicule, en Km", Edit2 just "en €". A check box speaks its own caption, so it needs
    // neither name nor label.
    void accessibleNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::newRow("date") << "Form1.DateTimePicker1"
                              << "Date de mise en circulation"
                              << "Date de mise en circulation :"
                              << "Date de première circulation";
        QTest::newRow("mileage, with its unit") << "Form1.Edit1"
                                                << "Kilométrage du véhicule"
                                                << "Kilométrage du véhicule :"
                                                << "Kilométrage réel du véhicule, en Km";
        QTest::newRow("guide value, with its unit") << "Form1.Edit2"
                                                    << "Cote Diriz"
                                                    << "Cote Diriz :"
                                                    << "en €";
        QTest::newRow("guide price, with its unit") << "Form1.Edit3"
                                                    << "Prix diriz"
                                                    << "Prix diriz"
                                                    << "en €";
        QTest::newRow("trade-in price, with its unit") << "Form1.Edit4"
                                                       << "Prix reprise garage"
                                                       << "Prix reprise garage"
                                                       << "en €";
        QTest::newRow("options") << "Form1.CheckBox2"
                                 << ""
                                 << ""
                                 << "Options";
    }
    void accessibleNames() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QWidget* const widget = control(path);
        QCOMPARE(widget->accessibleName(), name);
        QCOMPARE(widget->accessibleDescription(), description);
        // Gathering the labels that point at the field, instead of stopping at the first, also
        // reveals a second label tied to it by mistake. For the check box the list must be empty.
        QStringList labels;
        for (const QLabel* candidate : Form1->findChildren<QLabel*>()) {
            if (candidate->buddy() == widget) {
                labels << candidate->text();
            }
        }
        QCOMPARE(labels, label.isEmpty() ? QStringList() : QStringList{label});
        // The label names the field for assistive technology only: no mnemonic, no shortcut.
        QCOMPARE(QKeySequence::mnemonic(label), QKeySequence());
    }

    // A calculation rewrites the hints, and screen readers must be given the new text as well. For
    // the mileage the unit is put behind the new hint: "Le kilométrage normal est de 81900 km, en
    // Km". Controls inside the options group take over the group's hint, while the guide price has
    // no hint and keeps its unit.
    void descriptionsFollowTheHintsAfterACalculation_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("description");
        QTest::newRow("date: the age") << "Form1.DateTimePicker1" << exampleOne.ageHint;
        QTest::newRow("mileage: the normal mileage, then its unit")
            << "Form1.Edit1" << exampleOne.mileageHint + QStringLiteral(", en Km");
        QTest::newRow("check box: the options' value")
            << "Form1.CheckBox4" << exampleOne.optionsHint;
        QTest::newRow("radio group in the options: the options' value")
            << "Form1.RadioGroup3" << exampleOne.optionsHint;
        QTest::newRow("guide price: its unit") << "Form1.Edit3"
                                               << "en €";
    }
    void descriptionsFollowTheHintsAfterACalculation() {
        QFETCH(QString, path);
        QFETCH(QString, description);
        ErrorRecorder errors;
        enterExampleOne();
        // The second round starts from hints that the first has already replaced. A description
        // built by adding to the previous one would pass once and then end in ", en Km, en Km".
        for (int round = 1; round <= 2; ++round) {
            calculate();
            QVERIFY(errors.log.empty());
            QCOMPARE(control(path)->accessibleDescription(), description);
        }
    }

    void tabOrder() {
        showMainWindow();
        // The date field stands at both ends so that the step from the last button back to the
        // start is tested too: 18 entries, 17 key presses in each direction. A radio group counts
        // as one stop, listed by the button selected at the start, with the same indexes as in
        // initialState().
        const std::vector<QWidget*> order{Form1->DateTimePicker1,
                                          Form1->Edit1,
                                          Form1->Edit2,
                                          Form1->RadioGroup4->button(2),
                                          Form1->CheckBox1,
                                          Form1->CheckBox2,
                                          Form1->CheckBox3,
                                          Form1->CheckBox4,
                                          Form1->CheckBox5,
                                          Form1->RadioGroup2->button(1),
                                          Form1->RadioGroup3->button(0),
                                          Form1->RadioGroup1->button(1),
                                          Form1->Edit3,
                                          Form1->Edit4,
                                          Form1->BitBtn1,
                                          Form1->BitBtn2,
                                          Form1->BitBtn3,
                                          Form1->DateTimePicker1};
        // The window system hands over the focus some time after the window is shown, so this
        // waits for it. Keys sent earlier would have no focus widget to go to.
        QTRY_COMPARE(QApplication::focusWidget(), Form1->DateTimePicker1);
        // One Tab must leave the date field at once. Qt's own date field would first step through
        // day, month and year, and the second entry would then not be reached.
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        // The index is unsigned, so the loop ends at 1 and compares with i - 1; counting down to 0
        // inclusive would wrap round and not end.
        for (std::size_t i = order.size() - 1; i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i - 1]);
        }
        // A group is entered at its selected item, wherever that is now.
        Form1->RadioGroup1->setItemIndex(4);
        // Edit3 follows RadioGroup1 in the tab order, so Shift+Tab from here enters the group from
        // behind. Focus must land on item 4, set just above, and not on item 1 from the start.
        Form1->Edit3->setFocus();
        QTest::keyClick(Form1->Edit3, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Form1->RadioGroup1->button(4));
    }

    void keysStartNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    // Edit2 is empty here, so a calculation started by Enter would report an error and change the
    // hints; both are checked. Escape would close a dialog, hence the check that the window is
    // still visible.
    void keysStartNothing() {
        QFETCH(int, key);
        ErrorRecorder errors;
        showMainWindow();
        Form1->Edit2->setFocus();
        QTest::keyClick(Form1->Edit2, static_cast<Qt::Key>(key));
        QVERIFY(errors.log.empty());
        QVERIFY(Form1->isVisible());
        QCOMPARE(Outputs::read(), initialOutputs);
    }

    // A control shows its own hint, or else that of the nearest parent that has one.
    // RadioGroup2_item0 has none, nor has RadioGroup2, so the hint comes from GroupBox2:
    // "Options". GroupBox1 has no hint, so Edit2 and the items of RadioGroup4 inside it show
    // nothing.
    void hintRule_data() {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("hint");
        const auto row = [](const char* under, const char* hint) {
            QTest::newRow(under) << QString::fromUtf8(under) << QString::fromUtf8(hint);
        };
        row("DateTimePicker1", "Date de première circulation");
        row("Edit1", "Kilométrage réel du véhicule");
        row("GroupBox2", "Options");
        row("CheckBox1", "Options");
        row("CheckBox5", "Options");
        row("RadioGroup2", "Options");
        row("RadioGroup2_item0", "Options");
        row("RadioGroup3_item2", "Options");
        row("Edit2", "");
        row("Label1", "");
        row("GroupBox1", "");
        row("RadioGroup4", "");
        row("RadioGroup4_item1", "");
        row("RadioGroup1_item0", "");
        row("Edit3", "");
        row("Label6", "");
        row("BitBtn1", "");
        row("BitBtn2", "");
    }
    void hintRule() {
        QFETCH(QString, under);
        QFETCH(QString, hint);
        QWidget* const found = HintManager::hintControl(control(QStringLiteral("Form1.") + under));
        // No control found counts as an empty hint, so rows that expect "" hold whether the search
        // finds nothing or a control without text.
        QCOMPARE(found != nullptr ? HintManager::hintText(found) : QString(), hint);
    }

    void newOptionsHintShowsOverACheckBox() {
        ErrorRecorder errors;
        showMainWindow();
        enterExampleOne();
        calculate();
        QVERIFY(errors.log.empty());
        // The pointer first rests on the bare corner of the form, as the group boxes begin at 8,
        // 8. The next move then really enters the check box, which is what brings up a hint.
        QTest::mouseMove(Form1, QPoint(1, 1));
        QTest::mouseMove(Form1->CheckBox3, QPoint(10, 8));
        // A hint appears after a delay, so this polls until it is visible; the 10 seconds are the
        // longest wait, not the usual one.
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000);
        QCOMPARE(QToolTip::text(), exampleOne.optionsHint);
    }

    void exampleOneFillsEverything() {
        ErrorRecorder errors;
        enterExampleOne();
        // The price fields can be typed into. Text left there must neither disturb the calculation
        // nor survive it.
        Form1->Edit3->setText(QStringLiteral("typed"));
        Form1->Edit4->setText(QStringLiteral("typed too"));
        calculate();
        QVERIFY(errors.log.empty());
        QCOMPARE(Outputs::read(), exampleOne);
    }

    // Two entries are empty but one message is expected: the calculation stops at the first it
    // refuses. The mileage hint has changed by then, so an empty mileage is let through and the
    // message is about the guide value.
    void emptyEntriesAtStart() {
        ErrorRecorder errors;
        calculate();
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].caption, Application->Title());
        QCOMPARE(errors.log[0].text, message(""));
        const Outputs after = Outputs::read();
        // 25/03/2006 seen on 15/06/2010, Diesel: the three hints change, the prices stay empty.
        QCOMPARE(after.ageHint, QStringLiteral("Age du véhicule 4 ans ou 51 mois"));
        QVERIFY(after.optionsHint.startsWith(QStringLiteral("Valeur Ajoutées par les options : ")));
        QCOMPARE(after.mileageHint, QStringLiteral("Le kilométrage normal est de 107100 km"));
        QCOMPARE(after.guidePrice, QString());
        QCOMPARE(after.tradeInPrice, QString());
    }

    // Shows the order of the steps. The age and options hints are set before the mileage is read,
    // so they are new; the mileage hint comes after it and keeps its first text. The guide value
    // is valid, so the one message can come only from the mileage.
    void mileageWithABlankInside() {
        ErrorRecorder errors;
        Form1->Edit1->setText(QStringLiteral("12 000"));
        Form1->Edit2->setText(QStringLiteral("9800"));
        calculate();
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text, message("12 000"));
        const Outputs after = Outputs::read();
        QCOMPARE(after.ageHint, QStringLiteral("Age du véhicule 4 ans ou 51 mois"));
        QVERIFY(after.optionsHint != initialOutputs.optionsHint);
        QCOMPARE(after.mileageHint, initialOutputs.mileageHint);
        QCOMPARE(after.guidePrice, QString());
    }

    void successThenAFailingGuideValue() {
        ErrorRecorder errors;
        enterExampleOne();
        calculate();
        QCOMPARE(Outputs::read(), exampleOne);
        // The engine and the day are changed so that the second run has new hints to show. From
        // March 2007 to June 2011 are 51 months instead of 39.
        Form1->RadioGroup4->setItemIndex(0);
        testToday = QDate(2011, 6, 15);
        Form1->Edit2->setText(QStringLiteral("abc"));
        calculate();
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text, message("abc"));
        const Outputs after = Outputs::read();
        QCOMPARE(after.ageHint, QStringLiteral("Age du véhicule 4 ans ou 51 mois"));
        QCOMPARE(after.mileageHint.startsWith(QStringLiteral("Le kilométrage normal est de ")),
                 true);
        QVERIFY(after.mileageHint != exampleOne.mileageHint);
        // A failed calculation leaves the earlier prices in place; it does not clear them. The
        // hints already belong to the new entries by then, and the two are expected to differ.
        QCOMPARE(after.guidePrice, exampleOne.guidePrice);
        QCOMPARE(after.tradeInPrice, exampleOne.tradeInPrice);
    }

    // Entries that must be refused word for word, with no attempt to repair them. Blanks alone, a
    // leading tab and a trailing blank are among them, so the program may not trim before it
    // converts. An empty mileage is not listed, since it is not refused.
    void badEntries_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* field, const QString& text) {
            QTest::newRow(name) << QString::fromUtf8(field) << text;
        };
        row("guide value empty", "Edit2", "");
        row("guide value blanks", "Edit2", "   ");
        row("guide value letters", "Edit2", "abc");
        row("guide value with a decimal comma", "Edit2", "9800,5");
        // One more than 2147483647, the largest value of a signed 32-bit integer: it must give the
        // message, not wrap round to a negative price.
        row("guide value beyond 32 bits", "Edit2", "2147483648");
        row("guide value of 10 000 digits", "Edit2", QString(10000, QLatin1Char('9')));
        row("guide value emoji", "Edit2", "😀");
        row("guide value tab", "Edit2", "\t9800");
        row("mileage blanks", "Edit1", "  ");
        row("mileage letters", "Edit1", "beaucoup");
        row("mileage of 10 000 characters", "Edit1", QString(10000, QLatin1Char('x')));
        row("mileage emoji", "Edit1", "😀 km");
        row("mileage with trailing blank", "Edit1", "95000 ");
    }
    void badEntries() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        ErrorRecorder errors;
        enterExampleOne();
        // A successful calculation comes first, so the prices compared below are real values. With
        // empty ones, a program that wiped the fields on an error would pass.
        calculate();
        const Outputs before = Outputs::read();
        auto* const edit = Form1->findChild<QLineEdit*>(field);
        edit->setText(text);
        calculate();
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text, message(text));
        // The user finds the refused text still in the field and can correct it. This also proves
        // that the field took the whole text, the tab and the 10 000 characters included, so the
        // message was compared with what was really entered.
        QCOMPARE(edit->text(), text);
        const Outputs after = Outputs::read();
        QCOMPARE(after.guidePrice, before.guidePrice);
        QCOMPARE(after.tradeInPrice, before.tradeInPrice);
        QCOMPARE(after.ageHint, before.ageHint);
        QVERIFY(Form1->isEnabled());
    }
};

// The class is declared in this source file, so its moc output has to be included here, after the
// class. Without that line the program does not link, as the code behind Q_OBJECT would be
// lacking.
DAVI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

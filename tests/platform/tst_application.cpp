// The application object: title rule, full-stop rule, form creation and ownership, error handling.
#include "bitbtn.h"
#include "handlerguard.h"
#include "hints.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <stdexcept>

namespace {
// Exercises the global Application through real windows, timers and nested event loops. Probe
// forms note what happens to them: their creation handler saves the value the form's global
// variable had at that moment, and their destructor adds a name to the list below. Error tests
// either put an ErrorRecorder in place before raising, or start a poller that reads and closes the
// real message box. Application and the form variables are shared by the whole run, so init()
// empties the list before a test and cleanup() destroys the forms after it.
std::vector<QString> destroyedForms;

class TProbeForm : public TForm {
public:
    // `variable` is a function, not a pointer, because the form's global is not yet settled while
    // the constructor runs. It is called only when created is emitted, and so gives the value at
    // that moment.
    TProbeForm(QString name, std::function<QWidget*()> variable, bool failInCreate = false)
        : name_(std::move(name)) {
        // The guard matters for the failing case: it takes the exception to the application's
        // error handling, so CreateForm returns normally and the form survives.
        connectGuarded(this, &TForm::created, this, [this, variable, failInCreate] {
            // Recorded before the throw, so a failing form has its value too.
            variableDuringCreate = variable();
            if (failInCreate) {
                throw std::runtime_error("creation failed");
            }
        });
    }
    ~TProbeForm() override { destroyedForms.push_back(name_); }

    QWidget* variableDuringCreate = nullptr;

private:
    QString name_;
};

// Declared ahead of their classes because the constructors below read the global pointers, which
// need the type names first.
class TFormA;
class TFormB;
class TFailingCreate;
// CreateForm fills these in and DestroyForms sets them back to null, so a form pointer must not be
// kept in a local across cleanup().
TFormA* FormA = nullptr;
TFormB* FormB = nullptr;
TFailingCreate* FailingForm = nullptr;

class TFormA : public TProbeForm {
public:
    // The lambda captures nothing and reads the global when called. reinterpret_cast leaves the
    // address unchanged, so comparing the result with FormA relies on the QWidget part lying at
    // the start of the form.
    TFormA() : TProbeForm(QStringLiteral("A"), [] { return reinterpret_cast<QWidget*>(FormA); }) {}
};
class TFormB : public TProbeForm {
public:
    TFormB() : TProbeForm(QStringLiteral("B"), [] { return reinterpret_cast<QWidget*>(FormB); }) {}
};
class TFailingCreate : public TProbeForm {
public:
    TFailingCreate()
        : TProbeForm(
              QStringLiteral("failing"), [] { return reinterpret_cast<QWidget*>(FailingForm); },
              true) {}
};
// Fails during construction, so no form ever exists. TFailingCreate differs: its object is
// complete and only its creation handler throws.
class TBrokenForm : public TForm {
public:
    TBrokenForm() { throw std::runtime_error("no definition"); }
};

// Reads the error box that is up, then presses its OK button.
struct ShownBox {
    // Plain copies of the box's state, since the box may be gone by the time the test compares
    // them.
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okOnly = false;
    Qt::WindowModality modality = Qt::NonModal;
    QRect geometry;
    // In screen coordinates, so that it can be compared with the screen's rectangle.
    QRect okGeometry;
};

// Call this before the code that opens the box: the box blocks its caller, and the timer ticks
// inside the box's own event loop. `shown` is held by reference and must live until the box has
// been read.
void readAndCloseBoxWhenShown(ShownBox& shown) {
    auto* const poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown] {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box yet, or one not on screen: leave everything untouched and look again at the next
        // tick, 20 ms later.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        shown.caption = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttonCount = static_cast<int>(box->buttons().size());
        // standardButtons() leaves out custom buttons, which is why buttonCount is taken as well:
        // only the two together prove that OK stands alone.
        shown.okOnly = box->standardButtons() == QMessageBox::Ok;
        shown.modality = box->windowModality();
        shown.geometry = box->geometry();
        QAbstractButton* const ok = box->button(QMessageBox::Ok);
        // A child's position is relative to its parent, so the top left corner is mapped to the
        // screen first.
        shown.okGeometry = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        // Clicking ends the box and lets the blocked caller go on, so everything must have been
        // read by now.
        ok->click();
        // The timer is still emitting timeout here, so it cannot be deleted on the spot.
        poll->deleteLater();
    });
    poll->start(20);
}
// An object whose own event handler raises `message` on a user event, out of reach of any guard
// but the application's.
class TRaisingObject : public QObject {
public:
    // Only the pointer is kept: the text must outlive the object, as the string literals passed
    // here do.
    explicit TRaisingObject(const char* message, QObject* parent = nullptr)
        : QObject(parent), message_(message) {}
    bool event(QEvent* event) override {
        // Other events, such as the deferred delete, still need QObject's normal handling.
        if (event->type() == QEvent::User) {
            throw std::runtime_error(message_);
        }
        return QObject::event(event);
    }

private:
    const char* message_;
};

// A single-shot timer under `parent` whose guarded handler runs `handler` at once.
template <class Fn> void onTimer(QWidget* parent, Fn handler) {
    auto* const timer = new QTimer(parent);
    timer->setSingleShot(true);
    connectGuarded(timer, &QTimer::timeout, parent, std::move(handler));
    // A zero delay means the next pass of the event loop, so the handler does not run inside
    // onTimer itself.
    timer->start(0);
}

// The program's ways into its own code, each made to raise inside the running loop; `parent`
// outlives the loop.
struct EntryPoint {
    const char* name;
    // The expected text without its final full stop, which the test adds: "click failed" is
    // compared as "click failed.".
    const char* message;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through `parent`.
    void (*raise)(QWidget* parent);
};
const EntryPoint entryPoints[] = {
    {"a button's click handler", "click failed",
     [](QWidget* parent) {
         auto* const button = new TBitBtn(parent);
         connectGuarded(button, &TBitBtn::Click, parent,
                        [] { throw std::runtime_error("click failed"); });
         button->click();
     }},
    {"a timer's handler", "timer failed",
     [](QWidget* parent) {
         onTimer(parent, [] { throw std::runtime_error("timer failed"); });
     }},
    {"a window's creation handler", "creation failed",
     [](QWidget*) {
         // The parent is not used: this form belongs to Application and is destroyed in cleanup(),
         // after the test's own window has gone.
         Application->CreateForm(FailingForm);
     }},
    {"an event handler", "event failed",
     [](QWidget* parent) {
         // No connectGuarded here: the exception leaves event() itself and is caught only where
         // the application delivers events. The parent frees the object, and Qt frees the posted
         // event.
         QCoreApplication::postEvent(new TRaisingObject("event failed", parent),
                                     new QEvent(QEvent::User));
     }},
    {"a bare exception", "Erreur inconnue",
     [](QWidget* parent) {
         // An int is not a std::exception and carries no text, so the fixed message of this row is
         // expected instead.
         onTimer(parent, [] { throw 42; });
     }},
};

// A window with a hinted field whose hint is on screen.
struct ShownHint {
    QWidget window;
    // Declared after `window` because its initialiser uses it; the window, as parent, deletes the
    // field.
    QLineEdit* field = new QLineEdit(&window);

    ShownHint() {
        window.resize(200, 100);
        field->setGeometry(20, 20, 120, 21);
        field->setToolTip(QStringLiteral("Aide"));
        HintManager::setShowHint(field, true);
    }
    // A failed QVERIFY returns from this function only, so callers must check currentTestFailed()
    // before going on.
    void show() {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // From the window's corner: Qt drops a move to where the cursor already is. Under Wine a
        // hint asked for just after the last one was hidden is sometimes never drawn: hover again.
        bool shown = false;
        // At most three hovers of up to 3 seconds each, stopping at the first hint seen.
        for (int tries = 0; tries < 3 && !shown; ++tries) {
            QTest::mouseMove(&window, QPoint(1, 1));
            QTest::mouseMove(field, field->rect().center());
            shown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000);
        }
        QVERIFY(shown);
        // A visible tooltip could belong to something else; this ties it to the field.
        QCOMPARE(Application->Hints().shownFor(), field);
    }
};
} // namespace

// Each test function, and each data row, runs between init() and cleanup(), so it starts with an
// empty list and no forms left from the one before.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void init() { destroyedForms.clear(); }
    // Also runs after a failed test, and after a test that has already called DestroyForms(), so a
    // call with no forms left has to work.
    void cleanup() { Application->DestroyForms(); }

    void titleRule_data() {
        // The rows describe one rule: take what follows the last separator, cut it at the first
        // full stop, keep the first character and lower-case the rest. "/opt/My.Tool.exe" gives
        // "My.Tool.exe", then "My"; "DAVIDIRIZ.EXE" gives "DAVIDIRIZ", then "Davidiriz".
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("the program") << "/usr/bin/DaviDiriz"
                                     << "Davidiriz";
        QTest::newRow("the file behind the lower-case command")
            << "/usr/libexec/davidiriz/DaviDiriz"
            << "Davidiriz";
        // The backslash must count as a separator on whatever platform the test runs.
        QTest::newRow("windows path and extension") << R"(C:\Program Files\DaviDiriz.exe)"
                                                    << "Davidiriz";
        QTest::newRow("all capitals keep a capital initial") << "DAVIDIRIZ.EXE"
                                                             << "Davidiriz";
        QTest::newRow("lower-case initial stays") << "davidiriz"
                                                  << "davidiriz";
        QTest::newRow("cut at the first full stop") << "/opt/My.Tool.exe"
                                                    << "My";
        QTest::newRow("accented capitals") << "ÉCOLE.exe"
                                           << "École";
        // This initial takes two QChars, a surrogate pair, so the part to lower-case starts at
        // index 2, not 1.
        QTest::newRow("initial beyond the basic plane") << "𝐀BC"
                                                        << "𝐀bc";
        QTest::newRow("name starting with a full stop") << "/tmp/.hidden"
                                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void titleRule() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TApplication::titleFromPath(path), title);
    }

    void titleComesFromTheExecutable() {
        QCOMPARE(Application->Title(), QStringLiteral("tst_application"));
    }

    void fullStopRule_data() {
        // The rows fit a comparison of the last character's code with that of the full stop, 46: a
        // higher code gets a full stop added, an equal or lower one does not. So "/" (47) and "?"
        // (63) gain one, while "-" (45), "," (44), ")" (41), "!" (33) and a blank (32) do not.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "'abc' n'est pas une valeur entière correcte"
                                << "'abc' n'est pas une valeur entière correcte.";
        QTest::newRow("digit") << "code 12"
                               << "code 12.";
        QTest::newRow("full stop already") << "Fin."
                                           << "Fin.";
        QTest::newRow("question mark sorts after") << "Quoi ?"
                                                   << "Quoi ?.";
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        QTest::newRow("exclamation mark sorts before") << "Non !"
                                                       << "Non !";
        QTest::newRow("closing parenthesis sorts before") << "(x)"
                                                          << "(x)";
        QTest::newRow("comma sorts before") << "a,"
                                            << "a,";
        QTest::newRow("hyphen sorts before") << "a-"
                                             << "a-";
        QTest::newRow("trailing blank sorts before") << "abc "
                                                     << "abc ";
        QTest::newRow("accented letter") << "café"
                                         << "café.";
        // Its code is 160, so it falls on the other side of 46 from the ordinary blank.
        QTest::newRow("non-breaking space sorts after") << "a\u00a0"
                                                        << "a\u00a0.";
        // The last QChar is the second half of a surrogate pair, whose value is also far above 46.
        QTest::newRow("emoji") << "ok 😀"
                               << "ok 😀.";
        // There is no last character to compare, and the result stays empty.
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::messageWithFullStop(message), shown);
    }

    void createFormSetsVariableBeforeCreationHandler() {
        Application->CreateForm(FormA);
        QVERIFY(FormA != nullptr);
        // Equal only if CreateForm assigned the variable before created was emitted; handlers that
        // use the global form pointer depend on that order.
        QCOMPARE(FormA->variableDuringCreate, FormA);
        QCOMPARE(Application->MainForm(), FormA);
        // Creating a form does not show it, not even the main one.
        QVERIFY(!FormA->isVisible());

        Application->CreateForm(FormB);
        QCOMPARE(FormB->variableDuringCreate, FormB);
        // The first form created stays the main form; later ones do not replace it.
        QCOMPARE(Application->MainForm(), FormA);
        QVERIFY(!FormB->isVisible());
    }

    void formsAreDestroyedNewestFirst() {
        Application->CreateForm(FormA);
        Application->CreateForm(FormB);
        Application->DestroyForms();
        QCOMPARE(destroyedForms, (std::vector<QString>{"B", "A"}));
        QCOMPARE(FormA, nullptr);
        QCOMPARE(FormB, nullptr);
        QCOMPARE(Application->MainForm(), nullptr);
    }

    void constructionFailureClearsVariableAndPassesOn() {
        // A non-null start value, never dereferenced, so that the null below can only have been
        // written by CreateForm.
        TBrokenForm* broken = reinterpret_cast<TBrokenForm*>(this);
        // Unlike a failing creation handler, a failing constructor is not reported here but
        // reaches the caller.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Application->CreateForm(broken));
        QCOMPARE(broken, nullptr);
        QCOMPARE(Application->MainForm(), nullptr);
    }

    void creationHandlerFailureIsReportedAndTheFormStays() {
        ErrorRecorder errors;
        Application->CreateForm(FailingForm);
        QVERIFY(FailingForm != nullptr);
        QCOMPARE(Application->MainForm(), FailingForm);
        QCOMPARE(errors.log.size(), 1u);
        // The thrown text has no full stop; the full-stop rule adds it on the way to the report.
        QCOMPARE(errors.log[0].text, QStringLiteral("creation failed."));
        QCOMPARE(errors.log[0].caption, QStringLiteral("tst_application"));
    }

    void handlerExceptionLeavesTheLoopRunning() {
        ErrorRecorder errors;
        QTimer failing;
        failing.setSingleShot(true);
        connectGuarded(&failing, &QTimer::timeout, this,
                       [] { throw std::runtime_error("handler failed"); });
        failing.start(0);
        // Getting 7 back from exec() shows that the loop was still serving timers 50 ms later
        // instead of ending with the exception.
        QTimer::singleShot(50, this, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text, QStringLiteral("handler failed."));
    }

    void guardedExceptionWithoutAHandlerIsDropped() {
        ErrorRecorder errors;
        GuardedExceptionHandler application = setGuardedExceptionHandler({});
        guarded([] { throw std::runtime_error("dropped"); });
        // The application's handler must go back before the second guarded call, and for the tests
        // that follow, which count on reports.
        setGuardedExceptionHandler(std::move(application));
        guarded([] { throw std::runtime_error("reported"); });
        QCOMPARE(errors.texts(), QStringList{QStringLiteral("reported.")});
    }

    void exceptionFromAnEventHandlerIsCaughtByTheLastNet() {
        TRaisingObject throwing("unguarded");
        ErrorRecorder errors;
        // The event waits in the queue until exec() runs, so the exception is raised inside the
        // loop.
        QCoreApplication::postEvent(&throwing, new QEvent(QEvent::User));
        QTimer::singleShot(50, this, [] { QCoreApplication::exit(3); });
        QCOMPARE(QCoreApplication::exec(), 3);
        QCOMPARE(errors.log.size(), 1u);
        QCOMPARE(errors.log[0].text, QStringLiteral("unguarded."));
    }

    // Whichever way an exception escapes, it takes the one path: one error box with its message,
    // the hint on screen gone, and the loop going on to its own end.
    void everyEntryPointTakesTheOnePath_data() { addCaseRows(entryPoints); }
    void everyEntryPointTakesTheOnePath() {
        const EntryPoint& entryPoint = fetchCase(entryPoints);
        ShownHint fixture;
        fixture.show();
        // Without an active window and a visible hint, the checks at the end would mean nothing.
        if (QTest::currentTestFailed()) {
            return;
        }
        ErrorRecorder errors;
        // Started from a timer so that the exception is raised with the loop running. The exit
        // comes at 100 ms, leaving time for rows that queue a further timer or event.
        QTimer::singleShot(0, &fixture.window, [&] { entryPoint.raise(&fixture.window); });
        QTimer::singleShot(100, this, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        QCOMPARE(errors.texts(), QStringList{QString::fromUtf8(entryPoint.message) + '.'});
        QCOMPARE(Application->Hints().shownFor(), nullptr);
        QVERIFY(!QToolTip::isVisible());
    }

    void closingTheMainFormEndsRunWhileAnotherFormIsVisible() {
        Application->CreateForm(FormA);
        Application->CreateForm(FormB);
        // With this window still visible, Qt's own quit on the last closed window does not apply,
        // so Run() can only return 0 because the main form closed.
        FormB->Show();
        QTimer::singleShot(0, FormA, [] { FormA->Close(); });
        // Turns a Run() that does not end into a failed comparison with 99 instead of a hang.
        QTimer::singleShot(30000, this, [] { QCoreApplication::exit(99); });
        QCOMPARE(Application->Run(), 0);
        QVERIFY(!FormA->isVisible());
    }

    void closingAnotherFormDoesNotEndRun() {
        Application->CreateForm(FormA);
        Application->CreateForm(FormB);
        FormB->Show();
        QTimer::singleShot(0, FormB, [] { FormB->Close(); });
        QTimer::singleShot(300, this, [] { QCoreApplication::exit(5); });
        QCOMPARE(Application->Run(), 5);
        // The test never shows FormA, so Run() must have done it.
        QVERIFY(FormA->isVisible());
    }

    void errorBoxIsShownForReal() {
        ShownBox shown;
        readAndCloseBoxWhenShown(shown);
        Application->HandleException(
            std::runtime_error("'abc' n'est pas une valeur entière correcte"));
        QCOMPARE(shown.caption, Application->Title());
        QCOMPARE(shown.text, QStringLiteral("'abc' n'est pas une valeur entière correcte."));
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QCOMPARE(shown.buttonCount, 1);
        QVERIFY(shown.okOnly);
        QCOMPARE(shown.modality, Qt::ApplicationModal);
    }

    void errorBoxWithAVeryLongMessageStaysUsable() {
        // 10,000 digits without a blank offer no normal place to break the line.
        const std::string message =
            "'" + std::string(10000, '9') + "' n'est pas une valeur entière correcte";
        ShownBox shown;
        readAndCloseBoxWhenShown(shown);
        Application->HandleException(std::runtime_error(message));
        // The text must arrive whole, not shortened to fit.
        QCOMPARE(shown.text, QString::fromStdString(message) + QLatin1Char('.'));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Qt wraps such a text anywhere and keeps the box about the screen's width (offscreen: 4 px
        // over); what matters is that OK stays reachable.
        QVERIFY(shown.geometry.width() < screen.width() + 20);
        // The whole button must lie on the screen, not just a part of it; on failure its rectangle
        // is printed.
        QVERIFY2(screen.contains(shown.okGeometry),
                 qPrintable(QStringLiteral("OK at %1,%2 %3x%4")
                                .arg(shown.okGeometry.x())
                                .arg(shown.okGeometry.y())
                                .arg(shown.okGeometry.width())
                                .arg(shown.okGeometry.height())));
    }
};

DAVI_TEST_MAIN(TestApplication)
#include "tst_application.moc"

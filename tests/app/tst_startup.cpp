// Tests of the start-up sequence: window order, main window, clean-up on failure, the end.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "screencopy.h"
#include "splash.h"
#include "startup.h"
#include "testsupport.h"

#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Watches the top-level windows as they are shown: which, in what order, and what the
// application's main window was at that moment.
class ShowWatcher : public QObject {
public:
    struct Shown {
        QPointer<QWidget> window;
        QPointer<QWidget> mainForm;
    };
    QList<Shown> shown;
    QPointer<TSplashfrm> splash;
    // Runs when the splash is about to show, before its own show handler.
    std::function<void(TSplashfrm*)> beforeSplashShows;
    // What the splash held when it was hidden, for reading once it is freed.
    QImage splashCopyWhenHidden;
    int fadeProgressWhenHidden = -1;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (auto* const s = qobject_cast<TSplashfrm*>(widget);
            s != nullptr && event->type() == QEvent::Hide) {
            splashCopyWhenHidden = s->SplashCopy;
            fadeProgressWhenHidden = s->FadeProgress;
        }
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            shown.append(Shown{widget, Application->MainForm()});
            if (auto* const s = qobject_cast<TSplashfrm*>(widget)) {
                splash = s;
                if (beforeSplashShows) {
                    beforeSplashShows(s);
                }
            }
        }
        return false;
    }
};

// A main window whose construction raises, as one whose definition could not be loaded would.
class TBrokenForm : public QWidget {
public:
    TBrokenForm() { throw std::runtime_error("Ressource TBrokenForm introuvable"); }
};

// One that raises something that is not a std::exception, as some libraries do.
class TOddlyBrokenForm : public QWidget {
public:
    TOddlyBrokenForm() { throw 42; }
};

// A main window whose fields hold text before its creation handler runs, so that empty fields
// afterwards show that the handler ran.
class TFilledForm1 : public TForm1 {
public:
    TFilledForm1() {
        Edit1->setText(QStringLiteral("95000"));
        Edit2->setText(QStringLiteral("12000"));
        Edit3->setText(QStringLiteral("11000"));
        Edit4->setText(QStringLiteral("9000"));
    }
};

// Records each error box together with whether the splash was on screen when it came.
class SplashAwareReporter final : public ErrorReporter {
public:
    void showError(const QString& /*caption*/, const QString& text) override {
        texts.append(text);
        splashShown.append(Splashfrm != nullptr && Splashfrm->isVisible());
    }
    QStringList texts;
    QList<bool> splashShown;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void splashFirstThenMainAndAboutWindows();
    void programIcon();
    void fadeTimerThatCannotStartStillEndsTheSplash();
    void failedCreationFreesTheSplashAndGivesExitCodeOne();
    void anyExceptionAtStartUpGivesTheBoxAndExitCodeOne();
    void closingTheMainWindowEndsTheProgramWithTheAboutWindowShown();
    void theLoopsExitCodeIsTheProgramsExitCode();

private:
    std::optional<ErrorRecorder> errors_;
    ScreenGrabber previousGrabber_;
    ShowWatcher watcher_;
};

void TestStartup::init() {
    errors_.emplace();
    previousGrabber_ = SetScreenGrabber([](const QRect& area) {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(QColor(0, 128, 0));
        return image;
    });
    watcher_.shown.clear();
    watcher_.beforeSplashShows = nullptr;
    watcher_.splashCopyWhenHidden = QImage();
    watcher_.fadeProgressWhenHidden = -1;
    qApp->installEventFilter(&watcher_);
}

void TestStartup::cleanup() {
    qApp->removeEventFilter(&watcher_);
    Application->DestroyForms();
    SetScreenGrabber(previousGrabber_);
    errors_.reset();
}

void TestStartup::splashFirstThenMainAndAboutWindows() {
    ShowSplashAndCreateForms<TForm1, TForm2, TFilledForm1>(Form1, Form2);

    // Only the splash was shown, while there was no main window yet; it has been freed.
    QCOMPARE(watcher_.shown.size(), 1);
    QVERIFY(watcher_.shown.front().mainForm.isNull());
    QVERIFY(watcher_.splash.isNull());
    QCOMPARE(Splashfrm, nullptr);
    QVERIFY(watcher_.splashCopyWhenHidden.isNull());

    QVERIFY(Form1 != nullptr);
    QVERIFY(Form2 != nullptr);
    QCOMPARE(Application->MainForm(), static_cast<QWidget*>(Form1));
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    // Form1's creation handler reached its fields through Form1 and emptied them.
    QVERIFY(Form1->Edit1->text().isEmpty());
    QVERIFY(Form1->Edit2->text().isEmpty());
    QVERIFY(Form1->Edit3->text().isEmpty());
    QVERIFY(Form1->Edit4->text().isEmpty());

    // The about window is created once: showing it twice uses the same window.
    const QPointer<TForm2> about = Form2;
    Form1->BitBtn2Click(Form1->BitBtn2);
    Form2->close();
    Form1->BitBtn2Click(Form1->BitBtn2);
    QCOMPARE(Form2, about.data());
    int aboutWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        aboutWindows += qobject_cast<TForm2*>(window) != nullptr ? 1 : 0;
    }
    QCOMPARE(aboutWindows, 1);
    QVERIFY(errors_->log.empty());
}

void TestStartup::programIcon() {
    // The program's icon: a 32 x 32 car, red, on a transparent ground.
    const QIcon icon = ProgramIcon();
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
    const QImage car(QStringLiteral(":/icons/DaviDiriz.ico"));
    QCOMPARE(car.size(), QSize(32, 32));
    QCOMPARE(car.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(car.pixelColor(16, 20), QColor(255, 0, 0));

    // Start-up gives it to the application, so every window without one of its own shows it.
    QApplication::setWindowIcon(QIcon());
    TBrokenForm* broken = nullptr;
    QCOMPARE(RunDaviDiriz(broken, Form2), 1);
    QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

void TestStartup::fadeTimerThatCannotStartStillEndsTheSplash() {
    // A timer with a negative period is refused by the system, as when no timer is left.
    watcher_.beforeSplashShows = [](TSplashfrm* splash) {
        splash->FadeTimer->setInterval(-1);
    };
    QTest::ignoreMessage(QtWarningMsg,
                         "QObject::startTimer: Timers cannot have negative intervals");
    // The splash says why it closes at once, when asked.
    QLoggingCategory::setFilterRules(QStringLiteral("davidiriz.ui.debug=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
    QTest::ignoreMessage(QtDebugMsg, "splash: no timer running; closed at once");
    auto* const reporter = new SplashAwareReporter;
    auto previous = Application->setErrorReporter(std::unique_ptr<ErrorReporter>(reporter));
    bool stuck = false;
    // A splash that never ends its modal display would hang the suite: end every loop instead.
    QTimer::singleShot(30000, qApp, [&stuck] {
        if (Splashfrm != nullptr) {
            stuck = true;
            QCoreApplication::exit(1);
        }
    });

    ShowSplashAndCreateForms(Form1, Form2);

    const QStringList texts = reporter->texts;
    const QList<bool> splashShown = reporter->splashShown;
    Application->setErrorReporter(std::move(previous));
    QVERIFY(!stuck);
    // The no-timer box came while the splash was up; then the splash closed and start-up went on.
    QCOMPARE(texts, QStringList{QStringLiteral("Pas assez de timers disponibles.")});
    QCOMPARE(splashShown, QList<bool>{true});
    QVERIFY(watcher_.splash.isNull());
    QCOMPARE(watcher_.fadeProgressWhenHidden, 0);
    QVERIFY(Form1 != nullptr);
    QVERIFY(Form2 != nullptr);
    QCOMPARE(Application->MainForm(), static_cast<QWidget*>(Form1));
}

void TestStartup::failedCreationFreesTheSplashAndGivesExitCodeOne() {
    TBrokenForm* broken = nullptr;
    QCOMPARE(RunDaviDiriz(broken, Form2), 1);

    QVERIFY(watcher_.splash.isNull()); // freed by the clean-up although creation raised
    QVERIFY(broken == nullptr);
    QVERIFY(Form2 == nullptr); // the sequence stopped at the failing step
    QCOMPARE(errors_->texts(), QStringList{QStringLiteral("Ressource TBrokenForm introuvable.")});
}

void TestStartup::anyExceptionAtStartUpGivesTheBoxAndExitCodeOne() {
    TOddlyBrokenForm* broken = nullptr;
    QCOMPARE(RunDaviDiriz(broken, Form2), 1);

    QVERIFY(watcher_.splash.isNull());
    QVERIFY(broken == nullptr);
    QVERIFY(Form2 == nullptr);
    QCOMPARE(errors_->texts(), QStringList{QStringLiteral("Erreur inconnue.")});
}

void TestStartup::closingTheMainWindowEndsTheProgramWithTheAboutWindowShown() {
    bool sawMainWindow = false;
    // Once the loop runs and the main window is up, open the about window and close the main one.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (Form1 != nullptr && Form1->isVisible() && !sawMainWindow) {
            sawMainWindow = true;
            Form1->BitBtn2Click(Form1->BitBtn2);
            QVERIFY(Form2->isVisible());
            Form1->BitBtn3Click(Form1->BitBtn3);
        }
    });
    poll.start();
    QTimer::singleShot(60000, qApp, [] { Application->Terminate(); }); // never hang the suite

    QCOMPARE(RunDaviDiriz(Form1, Form2), 0);
    QVERIFY(sawMainWindow);
    QVERIFY(!Form1->isVisible());
    QVERIFY(watcher_.shown.size() >= 2);
    QVERIFY(qobject_cast<TSplashfrm*>(watcher_.shown.at(0).window.data()) != nullptr ||
            watcher_.shown.at(0).window.isNull());
    QCOMPARE(watcher_.shown.at(1).window.data(), static_cast<QWidget*>(Form1));
    QVERIFY(errors_->log.empty());
}

void TestStartup::theLoopsExitCodeIsTheProgramsExitCode() {
    // Once the main window is up, the event loop is ended with a code of its own.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [] {
        if (Form1 != nullptr && Form1->isVisible()) {
            QCoreApplication::exit(3);
        }
    });
    poll.start();
    QTimer::singleShot(60000, qApp, [] { Application->Terminate(); }); // never hang the suite

    QCOMPARE(RunDaviDiriz(Form1, Form2), 3);
    QVERIFY(errors_->log.empty());
}

DAVI_TEST_MAIN(TestStartup)

#include "tst_startup.moc"

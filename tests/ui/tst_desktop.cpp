// On a dark desktop theme: the classic light look.
// The dark desktop is Plasma's Breeze Dark through Qt's KDE theme, or GNOME's Adwaita dark through
// Qt's GTK platform theme when DAVI_TEST_DESKTOP is gnome-dark; the user names the theme, since the
// program loads none of its own accord.
#include "desktop.h"
#include "uitestsupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace {
// The palette the desktop gave before the program chose its own.
QPalette desktopPalette;

// A KDE Plasma session with the Breeze Dark colours, as Qt reads them from kdeglobals.
void useDarkPlasmaDesktop(const QString& configHome) {
    // The file is closed when this function returns, so its contents are on disk before main()
    // builds the application that reads them.
    QFile file(configHome + QStringLiteral("/kdeglobals"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write("[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
                   "[Colors:Window]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
                   "[Colors:View]\nBackgroundNormal=35,38,41\nForegroundNormal=239,240,241\n"
                   "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=239,240,241\n"
                   "[Colors:Tooltip]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n");
    }
    // These variables only work if set before the application object exists, since Qt chooses and
    // loads its platform theme while that is constructed.
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    qputenv("KDE_FULL_SESSION", "true");
    qputenv("QT_QPA_PLATFORMTHEME", "kde");
}

// A GNOME session with Adwaita's dark variant and Qt's GTK platform theme (qt6-gtk-platformtheme),
// which makes Fusion's palette dark.
void useDarkGnomeDesktop(const QString& configHome) {
    qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    qputenv("GTK_THEME", "Adwaita:dark");
    // Removes what a tester's own KDE session may have left in the environment, so that the
    // process does not look like both desktops at once.
    qunsetenv("KDE_SESSION_VERSION");
    qunsetenv("KDE_FULL_SESSION");
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    // An inherited override would replace the style, and with it possibly the palette this desktop
    // is meant to give.
    qunsetenv("QT_STYLE_OVERRIDE");
}

double luminance(const QColor& color) {
    const auto channel = [](double c) {
        // Undoes the sRGB gamma of one channel, given from 0 to 1; the straight part near black
        // avoids the power curve there.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1; green counts most because the
    // eye is most sensitive to it.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter and the result is at
    // least 1. The 0.05 keeps black from dividing by zero: black on white gives 1.05 / 0.05 = 21,
    // and pure red on white about 4, enough for a 3:1 minimum but not for 7:1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// main() stores the dark palette before this object exists. initTestCase() then proves it dark and
// switches to the light one, and only after that does init() build windows, once for each case. A
// failure in initTestCase() keeps the other tests from running.
class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Without a dark desktop to start from, the rest would prove nothing.
        QVERIFY2(desktopPalette.color(QPalette::Window).lightness() < 100,
                 qPrintable(QStringLiteral("the desktop gave a face of %1 (is the platform theme "
                                           "installed? qt6-gtk-platformtheme for GNOME)")
                                .arg(desktopPalette.color(QPalette::Window).name())));
        // Comes after the check above and before any window is created, so that the forms are
        // built under the light palette.
        UseClassicLightPalette();
    }
    void init() { createWindows(); }
    void cleanup() { Application->DestroyForms(); }

    void fixedColoursKeepTheirContrast_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("textRole");
        QTest::addColumn<int>("backgroundRole");
        QTest::addColumn<double>("minimum");
        const auto row = [](const char* name, const char* control, QPalette::ColorRole text,
                            QPalette::ColorRole background, double minimum) {
            // The roles travel as plain ints, which QTest can hold in a column without further
            // registration; the test casts them back to QPalette::ColorRole.
            QTest::newRow(name) << QString::fromLatin1(control) << int(text) << int(background)
                                << minimum;
        };
        // Large or bold texts in a fixed colour: 3:1 at least; ordinary texts 7:1.
        row("about title, teal", "Form2.Label1", QPalette::WindowText, QPalette::Window, 3.0);
        row("about maker, blue", "Form2.Label2", QPalette::WindowText, QPalette::Window, 3.0);
        // The pair of roles follows the kind of control: edit fields draw Text on Base, labels and
        // check boxes WindowText on Window, buttons ButtonText on Button.
        row("first price, red", "Form1.Edit3", QPalette::Text, QPalette::Base, 3.0);
        row("second price, red", "Form1.Edit4", QPalette::Text, QPalette::Base, 3.0);
        row("label", "Form1.Label1", QPalette::WindowText, QPalette::Window, 7.0);
        row("mileage", "Form1.Edit1", QPalette::Text, QPalette::Base, 7.0);
        row("check box", "Form1.CheckBox1", QPalette::WindowText, QPalette::Window, 7.0);
        row("button", "Form1.BitBtn1", QPalette::ButtonText, QPalette::Button, 7.0);
    }
    void fixedColoursKeepTheirContrast() {
        QFETCH(QString, control);
        QFETCH(int, textRole);
        QFETCH(int, backgroundRole);
        QFETCH(double, minimum);
        // The casts give both branches one type, which the conditional operator needs for two
        // unrelated form classes. Any name that does not begin with Form1 is looked up in Form2.
        QWidget* const form = control.startsWith(QLatin1String("Form1"))
                                  ? static_cast<QWidget*>(Form1)
                                  : static_cast<QWidget*>(Form2);
        // section('.', 1) keeps what follows the dot, so "Form2.Label1" gives "Label1".
        // findChild() compares object names, so a control whose object name differs is not found
        // and the check below fails.
        const QWidget* const widget = form->findChild<QWidget*>(control.section('.', 1));
        QVERIFY(widget != nullptr);
        // This is the palette after inheritance, with the control's own colours laid over those of
        // its parent and the application.
        const QPalette& palette = widget->palette();
        const QColor text = palette.color(QPalette::ColorRole(textRole));
        const QColor background = palette.color(QPalette::ColorRole(backgroundRole));
        QVERIFY2(contrast(text, background) >= minimum,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(text.name(), background.name())
                                .arg(contrast(text, background), 0, 'f', 1)));
    }

    // Qt's light palette as it is with no desktop theme, on the windows' own controls.
    void lightColours_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        const auto row = [](const char* name, const char* control, QPalette::ColorRole role,
                            const char* colour) {
            QTest::newRow(name) << QString::fromLatin1(control) << int(role)
                                << QColor(QLatin1String(colour));
        };
        // Nothing follows the dot here, which stands for the form itself and not for one of its
        // children.
        row("main window face", "Form1.", QPalette::Window, "#efefef");
        row("group box face", "Form1.GroupBox1", QPalette::Window, "#efefef");
        row("label text", "Form1.Label1", QPalette::WindowText, "#000000");
        row("edit field", "Form1.Edit1", QPalette::Base, "#ffffff");
        row("edit text", "Form1.Edit1", QPalette::Text, "#000000");
        row("price field, red on white", "Form1.Edit3", QPalette::Base, "#ffffff");
        row("date picker", "Form1.DateTimePicker1", QPalette::Base, "#ffffff");
        row("check box", "Form1.CheckBox1", QPalette::WindowText, "#000000");
        row("radio button", "Form1.RadioGroup1", QPalette::WindowText, "#000000");
        row("button face", "Form1.BitBtn1", QPalette::Button, "#efefef");
        row("button text", "Form1.BitBtn1", QPalette::ButtonText, "#000000");
        row("selection", "Form1.Edit1", QPalette::Highlight, "#308cc6");
        row("about window face", "Form2.", QPalette::Window, "#efefef");
        row("about title's face", "Form2.Label1", QPalette::Window, "#efefef");
        row("about maker's face", "Form2.Label2", QPalette::Window, "#efefef");
    }
    void lightColours() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        QWidget* const form = control.startsWith(QLatin1String("Form1"))
                                  ? static_cast<QWidget*>(Form1)
                                  : static_cast<QWidget*>(Form2);
        const QString name = control.section('.', 1);
        // "Form1." leaves an empty name. It must not reach findChild(), which takes an empty name
        // as no filter and would return just some child.
        const QWidget* const widget = name.isEmpty() ? form : form->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // Compares the #rrggbb names, so a failure prints readable colours and differences in how
        // a QColor is stored do not matter.
        QCOMPARE(widget->palette().color(QPalette::ColorRole(role)).name(), colour.name());
    }

    // A desktop switching to a dark theme or colour scheme while the program runs: Qt sets its
    // palettes anew, the application's and the widget classes' own.
    void lightPaletteHoldsWhenTheDesktopChangesIt() {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Plays the part of the desktop by putting the saved dark palette back. The class palettes
        // below matter as well: one set for QLineEdit or QLabel takes precedence over the
        // application's, so restoring only the general palette would leave those controls dark.
        QApplication::setPalette(desktopPalette);
        QApplication::setPalette(desktopPalette, "QLineEdit");
        QApplication::setPalette(desktopPalette, "QLabel");
        // Lets posted events be handled first, so that a correction made through the event loop
        // counts too.
        QCoreApplication::processEvents();
        QCOMPARE(Form1->palette().color(QPalette::Window).name(), QStringLiteral("#efefef"));
        QCOMPARE(Form1->Edit1->palette().color(QPalette::Base).name(), QStringLiteral("#ffffff"));
        QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText).name(),
                 QStringLiteral("#000000"));
        // Hints have a palette of their own, apart from the application's, and so need a separate
        // check.
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase).name(),
                 QStringLiteral("#ffffdc"));
        const QImage image = Form1->grab().toImage();
        // A point four pixels up and left of the group box lies on the form's own face. It shows
        // what was really painted, which the palette checks above cannot.
        const QColor face = image.pixelColor(Form1->GroupBox1->geometry().topLeft() - QPoint(4, 4));
        QCOMPARE(face.name(), QStringLiteral("#efefef"));
    }

    void aboutWindowDrawnOnALightFace() {
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        const QImage image = Form2->grab().toImage();
        // Just left of "Rodize Software", and between the title and the maker.
        for (const QPoint point : {Form2->Label2->geometry().topLeft() - QPoint(4, 0),
                                   QPoint(Form2->width() / 2, Form2->Label2->y() - 4)}) {
            const QColor face = image.pixelColor(point);
            QVERIFY2(face.lightness() > 200, qPrintable(face.name()));
            // Measures the maker's text colour against the pixel painted beside it, not against
            // the palette's background, so a face drawn in some other colour would be noticed.
            QVERIFY(contrast(Form2->Label2->palette().color(QPalette::WindowText), face) > 4.5);
        }
    }

    void hintsOnALightFace() {
        const QPalette hint = QToolTip::palette();
        // Lightness runs from 0 to 255, so this asks for a clearly light background; the contrast
        // below then makes sure the text can be read on it.
        QVERIFY(hint.color(QPalette::ToolTipBase).lightness() > 200);
        QVERIFY(contrast(hint.color(QPalette::ToolTipText), hint.color(QPalette::ToolTipBase)) >
                7.0);
    }
};

// Has its own main because the desktop must be in the environment before the application starts.
// The order matters: set the variables, leave out an unnamed theme, build the application, settle,
// save the palette, run the tests.
int main(int argc, char** argv) {
    // Declared before the application and so destroyed after it, which keeps the configuration
    // directory in place for as long as Qt may read it.
    QTemporaryDir home;
    // Any other value, or none, selects the Plasma desktop.
    if (qgetenv("DAVI_TEST_DESKTOP") == "gnome-dark") {
        useDarkGnomeDesktop(home.path());
    } else {
        useDarkPlasmaDesktop(home.path());
    }
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    LeaveOutUnnamedDesktopTheme();
    TApplication app(argc, argv);
    SettleWithoutDesktopTheme();
    // Must be read before the tests run, because initTestCase() replaces the application's
    // palette. The saved copy is also what the desktop switch test applies again.
    desktopPalette = QGuiApplication::palette();
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"

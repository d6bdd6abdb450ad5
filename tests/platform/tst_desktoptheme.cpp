// Which platform theme Qt loads: on every desktop, none of the desktop's own unless the user names
// one in QT_QPA_PLATFORMTHEME, so the program looks and behaves as on a bare X server. Each case
// starts this test again as a probe under the desktop's environment (one application object per
// process), which prints what Qt takes from its theme.
#include "desktop.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace {

// Selects probe mode: probed() passes it to a second run of this executable, and main() looks for
// it as the first argument.
constexpr char probeArgument[] = "--probe";
// Set for the reference: Qt as it is by default, aware of the desktop, on a bare X server.
constexpr char awareVariable[] = "DAVI_PROBE_DESKTOP_AWARE";

// Writes the colours of a fixed list of roles in a fixed order, as names like #ffffff separated by
// blanks, so that two palettes can be compared as text. A role not in the list goes unnoticed.
QString colours(const QPalette& palette) {
    QStringList names;
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
          QPalette::Highlight, QPalette::ToolTipBase}) {
        names.append(palette.color(role).name());
    }
    return names.join(QLatin1Char(' '));
}

// Reduces an icon to a short text that differs when its picture does. The conversion gives the
// same pixels the same bytes whatever format the pixmap had, and at four bytes a pixel the rows
// have no padding that could add stray bytes to the hash.
QString pictureDigest(const QIcon& icon) {
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                 QCryptographicHash::Sha1)
            .toHex());
}

// The platform-theme plugins mapped into this process.
QString themeLibraries() {
    // Linux lists the files mapped into the process here, so this shows what was really loaded
    // rather than what the environment asked for.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        // Differs from the empty text that means no plugin, so an unreadable list fails the check
        // in initTestCase instead of passing as a bare desktop.
        return QStringLiteral("unknown");
    }
    QStringList found;
    // Captures the file name after the plugin directory, up to a slash or a blank: a path ending
    // in /platformthemes/libqgtk3.so gives libqgtk3.so.
    const QRegularExpression plugin(QStringLiteral("/platformthemes/([^/\\s]+)"));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = plugin.match(QString::fromLocal8Bit(line));
        // A library is usually mapped in several segments, with a line for each; the second
        // condition lists it once.
        if (match.hasMatch() && !found.contains(match.captured(1))) {
            found.append(match.captured(1));
        }
    }
    return found.join(QLatin1Char(' '));
}

// What the program's windows take from the platform theme, before the program sets its palette.
int probe(int argc, char** argv) {
    // Must come before the QApplication, whose construction loads the platform theme. With the
    // variable set, the call is skipped and Qt chooses as it does by default, which gives the
    // reference output.
    if (qEnvironmentVariableIsEmpty(awareVariable)) {
        LeaveOutUnnamedDesktopTheme();
    }
    QApplication application(argc, argv);
    // Runs in the reference probe too, so its own effect is on both sides of the comparison.
    SettleWithoutDesktopTheme();
    const QStyleHints* const hints = QGuiApplication::styleHints();
    QStringList lines;
    lines << QStringLiteral("style: %1").arg(QApplication::style()->name());
    lines << QStringLiteral("palette: %1").arg(colours(QApplication::palette()));
    // Qt can hold a separate palette and font for a widget class, and a theme can set them, so the
    // application-wide values alone would not show such a change.
    for (const char* widget : {"QLineEdit", "QLabel", "QMessageBoxLabel", "QMenu"}) {
        lines << QStringLiteral("palette of %1: %2")
                     .arg(QLatin1String(widget), colours(QApplication::palette(widget)));
        lines << QStringLiteral("font of %1: %2")
                     .arg(QLatin1String(widget), QApplication::font(widget).toString());
    }
    lines << QStringLiteral("font: %1").arg(QApplication::font().toString());
    lines << QStringLiteral("icon theme: %1").arg(QIcon::themeName());
    // The style may take these pictures from the theme; they are compared by digest because the
    // output is text.
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_MessageBoxCritical, QStyle::SP_DialogOkButton, QStyle::SP_DialogCloseButton}) {
        lines << QStringLiteral("standard icon %1: %2")
                     .arg(picture)
                     .arg(pictureDigest(QApplication::style()->standardIcon(picture)));
    }
    lines << QStringLiteral("double click %1 ms, cursor flash %2 ms, key input %3 ms, drag %4 px")
                 .arg(hints->mouseDoubleClickInterval())
                 .arg(hints->cursorFlashTime())
                 .arg(hints->keyboardInputInterval())
                 .arg(hints->startDragDistance());
    lines << QStringLiteral("hover effects %1, shortcuts in context menus %2, tab focus %3")
                 .arg(hints->useHoverEffects())
                 .arg(hints->showShortcutsInContextMenus())
                 .arg(int(hints->tabFocusBehavior()));
    QStringList effects;
    for (const Qt::UIEffect effect :
         {Qt::UI_General, Qt::UI_AnimateMenu, Qt::UI_FadeMenu, Qt::UI_AnimateCombo,
          Qt::UI_AnimateTooltip, Qt::UI_FadeTooltip, Qt::UI_AnimateToolBox}) {
        effects.append(QString::number(QApplication::isEffectEnabled(effect)));
    }
    lines << QStringLiteral("effects: %1").arg(effects.join(QLatin1Char(' ')));
    // The bindings of a standard key depend on the platform theme. Portable text keeps the names
    // the same whatever the language.
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Redo, QKeySequence::DeleteEndOfLine, QKeySequence::SelectAll}) {
        QStringList sequences;
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) {
            sequences.append(sequence.toString(QKeySequence::PortableText));
        }
        lines << QStringLiteral("keys %1: %2").arg(key).arg(sequences.join(QLatin1Char(' ')));
    }
    // Must stay the last line, with nothing after the label when no plugin is loaded:
    // themeOfTheDesktop takes everything after the label as the library's name, and initTestCase
    // looks for the label followed directly by a line break.
    lines << QStringLiteral("theme libraries: %1").arg(themeLibraries());
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

// A dark Plasma colour scheme and font, as Qt's KDE theme reads them.
constexpr char darkPlasmaSettings[] =
    "[General]\nfont=Noto Sans,13,-1,5,50,0,0,0,0,0\n"
    "[Colors:Window]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
    "[Colors:View]\nBackgroundNormal=35,38,41\nForegroundNormal=239,240,241\n"
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
    "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=239,240,241\n";

// The desktop variables of every case, cleared first so that the machine's own never leak in.
constexpr const char* desktopVariables[] = {
    "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",      "DESKTOP_SESSION", "KDE_FULL_SESSION",
    "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "GTK_THEME",       "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE",   "QT_QUICK_CONTROLS_STYLE"};

} // namespace

// Compares texts printed by child processes. initTestCase prepares a home directory and records
// the reference, then themeOfTheDesktop runs one probe per desktop and compares it with that
// reference. A child is needed for each case because the theme is settled when the application
// object is created.
class TestDesktopTheme : public QObject {
    Q_OBJECT

private:
    // Serves the probes as home, configuration and runtime directory, so the user's own settings
    // stay out. It holds the kdeglobals file and is deleted with the test object.
    QTemporaryDir home_;
    // The output of the desktop-aware probe on a bare X server. Filled once by initTestCase and
    // only compared afterwards.
    QString bareX11_;

    // Runs this executable as a probe and returns what it printed, or an empty string when it
    // fails. Variables are set in layers: the machine's own without the desktop ones, then the
    // fixed ones, then those of the case, which therefore win.
    QString probed(const QStringList& environment, bool aware = false) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* name : desktopVariables) {
            variables.remove(QLatin1String(name));
        }
        // Removed as well, so that the aware parameter alone decides whether the probe is the
        // reference.
        variables.remove(QLatin1String(awareVariable));
        variables.insert(QStringLiteral("HOME"), home_.path());
        variables.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path());
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        // The probes always run on X11; DISPLAY is inherited from the test's own environment, so
        // an X server must be reachable.
        variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (aware) {
            variables.insert(QLatin1String(awareVariable), QStringLiteral("1"));
        }
        // Splits at the first equals sign and keeps later ones in the value. QT_QPA_PLATFORMTHEME=
        // gives an empty value, so the variable is set but empty, which one row needs.
        for (const QString& assignment : environment) {
            variables.insert(assignment.section(QLatin1Char('='), 0, 0),
                             assignment.section(QLatin1Char('='), 1));
        }
        QProcess process;
        process.setProcessEnvironment(variables);
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(probeArgument)});
        // waitForFinished() also returns false when the process could not start. After a minute
        // the probe is given up, and the QProcess destructor kills it if it still runs.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning().noquote() << process.readAllStandardError();
            return {};
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private slots:
    // The settings file has to exist before the first probe. The reference sees it too, so its
    // mere presence makes no difference; only a theme that reads it would.
    void initTestCase() {
        QVERIFY(home_.isValid());
        QFile settings(home_.filePath(QStringLiteral("kdeglobals")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(darkPlasmaSettings);
        settings.close();
        bareX11_ = probed({}, true);
        // Guards the reference itself: a failed probe, an unreadable library list or a loaded
        // theme plugin would make the later comparisons meaningless.
        QVERIFY(bareX11_.contains(QLatin1String("theme libraries: \n")));
    }

    // Rows give the variables of a desktop, whether the probe must print exactly the reference,
    // and the theme plugin expected in the process, empty for none.
    void themeOfTheDesktop_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("asOnBareX11");
        QTest::addColumn<QString>("themeLibrary");
        const QStringList gnome = {QStringLiteral("XDG_CURRENT_DESKTOP=GNOME"),
                                   QStringLiteral("XDG_SESSION_DESKTOP=gnome"),
                                   QStringLiteral("DESKTOP_SESSION=gnome")};
        const QStringList plasma = {QStringLiteral("XDG_CURRENT_DESKTOP=KDE"),
                                    QStringLiteral("KDE_FULL_SESSION=true"),
                                    QStringLiteral("DESKTOP_SESSION=plasma")};
        QTest::newRow("bare X server") << QStringList() << true << QString();
        QTest::newRow("GNOME") << gnome << true << QString();
        QTest::newRow("GNOME, dark")
            << gnome + QStringList{QStringLiteral("GTK_THEME=Adwaita:dark")} << true << QString();
        QTest::newRow("Ubuntu's GNOME")
            << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=ubuntu:GNOME")} << true << QString();
        QTest::newRow("Xfce") << QStringList{QStringLiteral("XDG_CURRENT_DESKTOP=XFCE")} << true
                              << QString();
        // The dark colours and the 13-point font are in the kdeglobals file from initTestCase. A
        // KDE theme taking effect would change the palette and font lines, so equality shows that
        // it did not.
        QTest::newRow("Plasma 5, dark, larger font")
            << plasma + QStringList{QStringLiteral("KDE_SESSION_VERSION=5")} << true << QString();
        QTest::newRow("Plasma 6, dark, larger font")
            << plasma + QStringList{QStringLiteral("KDE_SESSION_VERSION=6")} << true << QString();
        // A variable that is set but empty names no theme, so the outcome must be that of plain
        // GNOME.
        QTest::newRow("an empty theme name")
            << gnome + QStringList{QStringLiteral("QT_QPA_PLATFORMTHEME=")} << true << QString();
        // A theme the user names is obeyed.
        QTest::newRow("GTK named under GNOME")
            << gnome + QStringList{QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")} << false
            << QStringLiteral("libqgtk3.so");
        // The output must differ from the reference although no plugin is expected: Qt has its KDE
        // theme built in, so nothing is mapped from the plugin directory.
        QTest::newRow("KDE's named under Plasma")
            << plasma + QStringList{QStringLiteral("KDE_SESSION_VERSION=5"),
                                    QStringLiteral("QT_QPA_PLATFORMTHEME=kde")}
            << false << QString();
    }
    void themeOfTheDesktop() {
        QFETCH(QStringList, environment);
        QFETCH(bool, asOnBareX11);
        QFETCH(QString, themeLibrary);
        const QString seen = probed(environment);
        // An empty text means that the probe failed. Without this check it would pass as different
        // from the reference in the rows that expect a difference.
        QVERIFY(!seen.isEmpty());
        if (asOnBareX11) {
            // Compares the whole output, so a change in a single font, colour, icon or timing
            // fails the row.
            QCOMPARE(seen, bareX11_);
        } else {
            QVERIFY2(seen != bareX11_, qPrintable(seen));
        }
        // GTK's theme is qt6-gtk-platformtheme, which the test machine has installed.
        QCOMPARE(seen.section(QLatin1String("theme libraries: "), 1).trimmed(), themeLibrary);
    }
};

// Written by hand because the two modes need different application objects, and a process may have
// only one. The probe branch must be taken first, so that probe() can set up the environment and
// create its own QApplication; the tests need just a QCoreApplication, which also lets probed()
// find the executable's path.
int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], probeArgument) == 0) {
        return probe(argc, argv);
    }
    QCoreApplication application(argc, argv);
    TestDesktopTheme test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktoptheme.moc"

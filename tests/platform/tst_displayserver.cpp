// Tests of which display the program starts on, and of the line it writes when there is none.
#include "displaychoice.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Covers the decision and the probing separately. choice() hands made-up facts about the displays
// to ChooseQtPlatform(), so it needs no display at all; the other tests call the functions that
// find such facts, against a real Unix socket or against displays that do not exist.
class TestDisplayServer : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void waylandDisplayAnswers_data();
    void waylandDisplayAnswers();
    void deadXDisplayDoesNotAnswer();
};

namespace {
// How a display variable is found: unset, set with nothing answering, set and answering.
enum Found { Unset, Silent, Answers };
} // namespace
// Lets addColumn and QFETCH carry the enum as a table value. It specialises a Qt template, so it
// stands outside the unnamed namespace, after the enum and before its first use in a table.
Q_DECLARE_METATYPE(Found)

void TestDisplayServer::choice_data() {
    // An empty platform appears both when the user's own choice stands and when no display can be
    // used; the problem text tells the two apart, being empty when the program can start.
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<Found>("x");
    QTest::addColumn<Found>("wayland");
    QTest::addColumn<bool>("plugin");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QString>("problem");

    // Not chosen: X wherever it answers, so that the program places its own windows.
    QTest::newRow("X11 session") << QByteArray() << Answers << Unset << true << QByteArray("xcb")
                                 << QString();
    QTest::newRow("Wayland session with XWayland")
        << QByteArray() << Answers << Answers << true << QByteArray("xcb") << QString();
    // A missing Wayland plugin does not matter as long as X answers.
    QTest::newRow("Wayland session with XWayland, no Wayland plugin")
        << QByteArray() << Answers << Answers << false << QByteArray("xcb") << QString();
    QTest::newRow("only Wayland") << QByteArray() << Unset << Answers << true
                                  << QByteArray("wayland") << QString();
    // DISPLAY being set is not enough to choose X: it has to answer.
    QTest::newRow("only Wayland, DISPLAY silent")
        << QByteArray() << Silent << Answers << true << QByteArray("wayland") << QString();
    // A Wayland display answers but cannot be used without the plugin, so the message names the
    // missing module and also says why X was no way out.
    QTest::newRow("only Wayland, no Wayland plugin")
        << QByteArray() << Unset << Answers << false << QByteArray()
        << "il faut le module Wayland de Qt (qt6-wayland) pour WAYLAND_DISPLAY=wayland-0, et "
           "DISPLAY n'est pas défini.";
    // No display: a text console, ssh without X forwarding, a display that has gone.
    QTest::newRow("nothing set")
        << QByteArray() << Unset << Unset << true << QByteArray()
        << "il faut un affichage graphique, mais ni DISPLAY ni WAYLAND_DISPLAY n'est défini.";
    // The wording separates a variable that is set but gets no answer, quoted with its value, from
    // one that is not defined. The values :7 and wayland-0 are those choice() fills in.
    QTest::newRow("DISPLAY silent")
        << QByteArray() << Silent << Unset << true << QByteArray()
        << "il faut un affichage graphique, mais DISPLAY=:7 ne répond pas et WAYLAND_DISPLAY "
           "n'est pas défini.";
    QTest::newRow("WAYLAND_DISPLAY silent")
        << QByteArray() << Unset << Silent << true << QByteArray()
        << "il faut un affichage graphique, mais DISPLAY n'est pas défini et "
           "WAYLAND_DISPLAY=wayland-0 ne répond pas.";
    QTest::newRow("both silent")
        << QByteArray() << Silent << Silent << true << QByteArray()
        << "il faut un affichage graphique, mais DISPLAY=:7 ne répond pas et "
           "WAYLAND_DISPLAY=wayland-0 ne répond pas.";

    // Chosen by the user: obeyed; only a choice that cannot reach its display is refused.
    QTest::newRow("offscreen, no display")
        << QByteArray("offscreen") << Unset << Unset << true << QByteArray() << QString();
    // X answers too, but a stated choice is left as it is: no platform is returned to replace it.
    QTest::newRow("wayland chosen over XWayland")
        << QByteArray("wayland") << Answers << Answers << true << QByteArray() << QString();
    QTest::newRow("wayland chosen, no plugin: Qt says so itself")
        << QByteArray("wayland") << Unset << Answers << false << QByteArray() << QString();
    // The part after the colon is options, so only xcb decides which display is needed.
    QTest::newRow("xcb chosen with options")
        << QByteArray("xcb:nograb") << Answers << Unset << true << QByteArray() << QString();
    // One usable entry is enough: Wayland is silent, but xcb later in the list has a display that
    // answers.
    QTest::newRow("list whose second entry answers")
        << QByteArray("wayland;xcb") << Answers << Silent << true << QByteArray() << QString();
    QTest::newRow("list ending with a platform that needs no display")
        << QByteArray("xcb;offscreen") << Unset << Unset << true << QByteArray() << QString();
    // Wayland would answer, yet the program must not switch to it against the user's choice.
    QTest::newRow("xcb chosen, DISPLAY unset")
        << QByteArray("xcb") << Unset << Answers << true << QByteArray()
        << "il faut un affichage graphique pour QT_QPA_PLATFORM=xcb, mais DISPLAY n'est pas "
           "défini.";
    // This variant depends on WAYLAND_DISPLAY like plain wayland, so an answering X display does
    // not help.
    QTest::newRow("wayland-egl chosen, WAYLAND_DISPLAY silent")
        << QByteArray("wayland-egl") << Answers << Silent << true << QByteArray()
        << "il faut un affichage graphique pour QT_QPA_PLATFORM=wayland-egl, mais "
           "WAYLAND_DISPLAY=wayland-0 ne répond pas.";
    // The message names DISPLAY before WAYLAND_DISPLAY although the list has them the other way
    // round.
    QTest::newRow("list of two, neither answers")
        << QByteArray("wayland;xcb") << Silent << Unset << true << QByteArray()
        << "il faut un affichage graphique pour QT_QPA_PLATFORM=wayland;xcb, mais DISPLAY=:7 ne "
           "répond pas et WAYLAND_DISPLAY n'est pas défini.";
}

void TestDisplayServer::choice() {
    QFETCH(QByteArray, chosen);
    QFETCH(Found, x);
    QFETCH(Found, wayland);
    QFETCH(bool, plugin);
    QFETCH(QByteArray, platform);
    QFETCH(QString, problem);

    DisplayEnvironment environment;
    environment.chosenPlatform = chosen;
    // Found becomes a value and a flag: Unset gives an empty name and false, Silent gives :7 and
    // false, Answers gives :7 and true. The Wayland pair below follows the same scheme.
    environment.display = x == Unset ? QByteArray() : QByteArray(":7");
    environment.displayAnswers = x == Answers;
    environment.waylandDisplay = wayland == Unset ? QByteArray() : QByteArray("wayland-0");
    environment.waylandAnswers = wayland == Answers;
    environment.waylandPluginInstalled = plugin;

    const PlatformChoice choice = ChooseQtPlatform(environment);
    // A failed comparison ends the test, so the problem text is compared first and is what a
    // failure shows.
    QCOMPARE(choice.problem, problem);
    QCOMPARE(choice.platform, platform);
}

// Covers both forms of the name, a bare one looked up in XDG_RUNTIME_DIR and an absolute path,
// each with and without a listening socket.
void TestDisplayServer::waylandDisplayAnswers_data() {
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("answers");
    QTest::newRow("name in XDG_RUNTIME_DIR, listening") << false << true << true;
    QTest::newRow("absolute path, listening") << true << true << true;
    QTest::newRow("name in XDG_RUNTIME_DIR, no socket") << false << false << false;
    QTest::newRow("absolute path, no socket") << true << false << false;
}

// Makes a private runtime directory, listens there if the row says so, and asks once. The variable
// must be changed before the call, because a bare name is resolved against it.
void TestDisplayServer::waylandDisplayAnswers() {
    QFETCH(bool, absolute);
    QFETCH(bool, listening);
    QFETCH(bool, answers);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QByteArray path = runtime.path().toLocal8Bit() + "/wayland-test";
    // Created in both cases. Until it is bound it leaves no file at the path, so the rows without
    // a listener find no socket there.
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(server >= 0);
    if (listening) {
        // The structure is zeroed, so the path copied without its terminator still ends with a
        // null byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        QVERIFY(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0);
        // No accept() is needed: the kernel completes a connection to a listening Unix socket by
        // itself, so the test can be server and client in one thread.
        QVERIFY(::listen(server, 1) == 0);
    }

    // Only stored here. The comparison waits until the socket is closed and the variable put back,
    // because a failed QCOMPARE would return before that cleanup.
    const bool result = WaylandDisplayAnswers(absolute ? path : QByteArray("wayland-test"));
    ::close(server);
    qputenv("XDG_RUNTIME_DIR", previous);
    QCOMPARE(result, answers);
}

void TestDisplayServer::deadXDisplayDoesNotAnswer() {
    // A display number with no server: its socket does not exist.
    QVERIFY(!XDisplayAnswers(":65000"));
    // No name means no display to connect to, which must count as no answer.
    QVERIFY(!WaylandDisplayAnswers(QByteArray()));
}

// Runs the tests without creating an application object, so they work where there is no display.
QTEST_APPLESS_MAIN(TestDisplayServer)

#include "tst_displayserver.moc"

// Tests of the splash's fade where a compositor draws the screen: which way the fade goes, and the
// translucent frames the compositor blends over what is behind the window.
#include "application.h"
#include "compositor.h"
#include "screencopy.h"
#include "splash.h"
#include "splashframes.h"
#include "splashtestsupport.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#if DAVI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// The device pixels the splash covers on the primary screen.
QRect splashDeviceRect() {
    // Device pixels, not logical ones: the sizes and pixel loops below compare grabbed images
    // pixel by pixel.
    return DeviceRect(splashPlace(), primaryRatio());
}

// What a compositor shows: the window's pixels (alpha premultiplied) over `behind`.
QImage composited(const QImage& window, const QImage& behind) {
    // An opaque format for the backdrop, so the result has no alpha left to account for.
    QImage shown = behind.convertToFormat(QImage::Format_RGB32);
    QImage over = window.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A grab may carry the screen's ratio, and the painter would then scale it down; at 1.0 each
    // window pixel lands on exactly one backdrop pixel.
    over.setDevicePixelRatio(1.0);
    QPainter painter(&shown);
    painter.drawImage(0, 0, over);
    return shown;
}

// Forces the fade through the compositor for the fixture's lifetime and counts screen copies.
class CompositedScreen {
public:
    CompositedScreen()
        : previousWay_(ForceFadeWay(FadeWay::ThroughCompositor)),
          previousGrabber_(SetScreenGrabber([this](const QRect& area) {
              grabs.append(area);
              return QImage();
          })) {}
    ~CompositedScreen() {
        SetScreenGrabber(previousGrabber_);
        ForceFadeWay(previousWay_);
    }
    // The installed grabber holds this object's address, and a copy would also restore the hooks a
    // second time.
    CompositedScreen(const CompositedScreen&) = delete;
    CompositedScreen& operator=(const CompositedScreen&) = delete;

    QList<QRect> grabs;

private:
    std::optional<FadeWay> previousWay_;
    ScreenGrabber previousGrabber_;
};

#if DAVI_HAVE_XCB
// A second X client that owns the screen's compositing-manager selection, as a compositor does,
// until it is destroyed.
class CompositingManager {
public:
    // Connects to the default display, makes a window to own the selection and claims it. By the
    // end of the constructor the server has handled the claim, so a query from the Qt connection
    // sees the owner at once.
    CompositingManager() {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c_));
        // The setup lists the screens in order, so stepping screenNumber times reaches the default
        // one; for screen 0 the loop does nothing.
        for (int i = 0; i < screenNumber; ++i) {
            xcb_screen_next(&screens);
        }
        window_ = xcb_generate_id(c_);
        // A selection needs a window as its owner. This one is never mapped, and input-only
        // windows draw nothing, so the screen is unchanged.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // There is one selection per screen: screen 0 gives _NET_WM_CM_S0.
        const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
        // The 0 for only_if_exists makes the server create the atom when no client has named it
        // yet.
        xcb_intern_atom_reply_t* const atom = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
        xcb_set_selection_owner(c_, window_, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        sync();
    }
    // Closing the connection makes the server destroy the window, which leaves the selection
    // without an owner. The server does this in its own time, so a test has to poll for the
    // change.
    ~CompositingManager() { xcb_disconnect(c_); }
    CompositingManager(const CompositingManager&) = delete;
    CompositingManager& operator=(const CompositingManager&) = delete;

private:
    // Requests are buffered and handled in order, so waiting for the reply to this harmless one
    // flushes the earlier ones and proves they have been processed.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
};
#endif

} // namespace

class TestSplashCompositor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wayFollowsTheCompositingManager();
    void framesLeaveTheBlendToTheCompositor_data();
    void framesLeaveTheBlendToTheCompositor();
    void fadeHoldAndCloseWithoutScreenCopy();
    void fadeWaitsForTheWindowOnTheScreen();

private:
    // Optional so that each test function gets a fresh recorder, made in init() and dropped in
    // cleanup().
    std::optional<ErrorRecorder> errors_;
};

void TestSplashCompositor::init() {
    errors_.emplace();
}

void TestSplashCompositor::cleanup() {
    // The texts are copied out and the recorder dropped before the check, because QVERIFY2 returns
    // from the function on failure.
    const QStringList errors = errors_->texts();
    errors_.reset();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestSplashCompositor::wayFollowsTheCompositingManager() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // No compositor draws an offscreen screen: the fade keeps its screen copy.
        QCOMPARE(HowToFade(), FadeWay::OverScreenCopy);
        TSplashfrm splash;
        QVERIFY(!splash.testAttribute(Qt::WA_TranslucentBackground));
        return;
    }
#if DAVI_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("the compositing-manager selection is an X11 matter");
    }
    // Needs a display on which no compositor is running yet; otherwise this fails before the
    // test's own manager exists.
    QCOMPARE(HowToFade(), FadeWay::OverScreenCopy);
    {
        // The block bounds the manager's life; the splash inside is declared later and so is
        // destroyed before the selection goes.
        const CompositingManager compositor;
        QCOMPARE(HowToFade(), FadeWay::ThroughCompositor);
        TSplashfrm splash;
        QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    }
    // The selection goes with its owner's connection: back to the screen copy.
    QTRY_COMPARE(HowToFade(), FadeWay::OverScreenCopy);
    TSplashfrm splash;
    QVERIFY(!splash.testAttribute(Qt::WA_TranslucentBackground));
#else
    QSKIP("built without xcb");
#endif
}

void TestSplashCompositor::framesLeaveTheBlendToTheCompositor_data() {
    QTest::addColumn<int>("tick");
    QTest::newRow("before the first tick: nothing drawn") << 0;
    QTest::newRow("tick 1") << 1;
    QTest::newRow("tick 37, mid-fade") << 37;
    QTest::newRow("tick 99") << 99;
    QTest::newRow("tick 100, the held picture") << 100;
}

void TestSplashCompositor::framesLeaveTheBlendToTheCompositor() {
    QFETCH(int, tick);
    // Declared before the splash, so the forced way is in place when the splash is constructed and
    // outlasts it.
    const CompositedScreen screen;
    TSplashfrm splash;
    QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
    // Taken while the splash still holds its picture: SplashCopy is null once the fade has run and
    // the splash has closed.
    const QImage picture = ScaledToDevice(splash.SplashCopy, primaryRatio());
    splash.FadeTimer->setInterval(3600000); // the test drives the ticks itself
    splash.show();
    QVERIFY(screen.grabs.isEmpty());
    QVERIFY(splash.ScreenShot.isNull());
    // Calls the timer's handler directly, so the row's tick count is reached exactly, without
    // waiting; row 0 skips the loop.
    for (int k = 1; k <= tick; ++k) {
        splash.FadeTimerTimer(splash.FadeTimer);
    }
    QCOMPARE(splash.FadeProgress, tick);

    const QRect device = splashDeviceRect();
    // The widget's position is in logical pixels, so the device offset is divided by the ratio and
    // rounded: at 1.5, a device x of 301 becomes 201.
    QCOMPARE(splash.pos(),
             QGuiApplication::primaryScreen()->geometry().topLeft() +
                 QPoint(qRound(device.x() / primaryRatio()), qRound(device.y() / primaryRatio())));
    // The grab renders the widget itself, alpha included, without any compositor on the screen
    // taking part.
    const QImage window = splash.grab().toImage();
    QCOMPARE(window.size(), device.size());
    if (tick == 100) {
        // Held: opaque, and the picture byte for byte.
        const QImage opaque = window.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                const QColor seen = opaque.pixelColor(x, y);
                if (seen.alpha() != 255 || seen.rgb() != picture.pixelColor(x, y).rgb()) {
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2: %3 (alpha %4), not %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(seen.name())
                                         .arg(seen.alpha())
                                         .arg(picture.pixelColor(x, y).name())));
                }
            }
        }
    }
    // Over the desktop, the compositor shows the exact blend of the fade, give or take 2.
    const QImage shown = composited(window, patterned(device));
    // A weighted mean of picture p and backdrop s: at tick 37, p = 200 and s = 100 give (7400 +
    // 6300) / 100 = 137. Tick 0 gives s alone and tick 100 gives p alone.
    const auto blend = [tick](int p, int s) {
        return (p * tick + s * (100 - tick)) / 100.0;
    };
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            // The images start at 0,0, while the pattern is addressed by screen position, hence
            // the added offset.
            const QColor s = patternAt(device.x() + x, device.y() + y);
            const QColor seen = shown.pixelColor(x, y);
            // Premultiplying and blending both round to 8 bits, so each channel may stray slightly
            // from the exact value.
            if (qAbs(seen.red() - blend(p.red(), s.red())) > 2 ||
                qAbs(seen.green() - blend(p.green(), s.green())) > 2 ||
                qAbs(seen.blue() - blend(p.blue(), s.blue())) > 2) {
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2: %3, not %4,%5,%6 ± 2")
                                     .arg(x)
                                     .arg(y)
                                     .arg(seen.name())
                                     .arg(blend(p.red(), s.red()))
                                     .arg(blend(p.green(), s.green()))
                                     .arg(blend(p.blue(), s.blue()))));
            }
        }
    }
    splash.close();
}

void TestSplashCompositor::fadeHoldAndCloseWithoutScreenCopy() {
    const CompositedScreen screen;
    TSplashfrm splash;
    QList<int> progress;
    QList<int> opacity;
    int holdTicks = 0;
    // Expecting the first value to be 1 means the splash's own handling of a timeout must come
    // before this slot. A QVERIFY in here leaves only the lambda; the failure is still recorded.
    connect(splash.FadeTimer, &QTimer::timeout, this, [&] {
        progress.append(splash.FadeProgress);
        // Rounded because the product may fall just short of a whole number: 0.29 * 100 is
        // slightly below 29 in floating point.
        opacity.append(qRound(splash.Splashimg->Opacity() * 100));
        QVERIFY(splash.Splashimg->isVisible());
    });
    connect(splash.HideTimer, &QTimer::timeout, this, [&] {
        ++holdTicks;
        QCOMPARE(splash.Splashimg->Opacity(), 1.0);
    });
    QSignalSpy finished(&splash, &QDialog::finished);
    // The splash is the context object, so the pending call is dropped if the splash is destroyed
    // first.
    QTimer::singleShot(60000, &splash, &QWidget::close); // never hang the suite

    // Runs a nested event loop in which the real timers tick; it returns when the splash closes by
    // itself.
    QCOMPARE(splash.exec(), int(QDialog::Rejected));

    QList<int> expected;
    for (int k = 1; k <= 100; ++k) {
        expected.append(k);
    }
    QCOMPARE(progress, expected);
    QCOMPARE(opacity, expected);
    QCOMPARE(holdTicks, 3);
    QCOMPARE(splash.HideTimer->Tag, 0);
    // A second close would show up here as a second signal.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!splash.isVisible());
    QVERIFY(screen.grabs.isEmpty());
    QVERIFY(splash.SplashCopy.isNull());
}

namespace {
// Notes, at each exposure of the splash's window and before the window itself hears of it,
// whether the window is on the screen and whether the fade ticks.
class ExposureLog final : public QObject {
public:
    explicit ExposureLog(const TSplashfrm& splash) : splash_(splash) {
        // A filter on the application object sees an event before its receiver does, so the log
        // catches the timer's state before the window can react.
        qApp->installEventFilter(this);
    }
    ~ExposureLog() override { qApp->removeEventFilter(this); }
    ExposureLog(const ExposureLog&) = delete;
    ExposureLog& operator=(const ExposureLog&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window handle is null until the native window exists; the comparison is then simply
        // false.
        if (event->type() == QEvent::Expose && watched == splash_.windowHandle()) {
            // Expose events also arrive when a window leaves the screen, so the exposed state is
            // logged with each one.
            seen.append({splash_.windowHandle()->isExposed(), splash_.FadeTimer->isActive()});
        }
        // False passes the event on; true would keep it from the window.
        return false;
    }
    QList<std::pair<bool, bool>> seen; // on the screen, ticking

private:
    const TSplashfrm& splash_;
};
} // namespace

void TestSplashCompositor::fadeWaitsForTheWindowOnTheScreen() {
    const CompositedScreen screen;
    TSplashfrm splash;
    splash.FadeTimer->setInterval(3600000); // no tick in the way
    // Installed before show(), or the first exposures could be missed.
    const ExposureLog log(splash);
    splash.show();
    QTRY_VERIFY(splash.windowHandle()->isExposed());
    QTRY_VERIFY(splash.FadeTimer->isActive());
    // Up to the first exposure on the screen, as the window hears of it, nothing ticks.
    const auto onScreen =
        std::find_if(log.seen.cbegin(), log.seen.cend(),
                     [](const std::pair<bool, bool>& entry) { return entry.first; });
    // Also guards onScreen + 1 below, which must not step past the end.
    QVERIFY(onScreen != log.seen.cend());
    // The range includes the first on-screen entry itself: with (false, false), (true, false),
    // (true, true), the first two are checked and the third may tick.
    QVERIFY2(std::none_of(log.seen.cbegin(), onScreen + 1,
                          [](const std::pair<bool, bool>& entry) { return entry.second; }),
             "the fade ticked before the window was on the screen");
    // The timer is running by now, but its hour-long interval has not elapsed, so starting it must
    // not advance the fade.
    QCOMPARE(splash.FadeProgress, 0);
    splash.close();
}

DAVI_TEST_MAIN(TestSplashCompositor)

#include "tst_splashcompositor.moc"

// Tests of the splash window: blending, centring, the screen copy, the fade, the hold and the
// close.
#include "application.h"
#include "screencopy.h"
#include "splash.h"
#include "splashframes.h"
#include "splashtestsupport.h"
#include "testsupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPalette>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

// An image whose every channel byte is `value` and whose row padding holds `padding`.
QImage filled(int width, int height, uchar value, uchar padding) {
    // QImage leaves new pixels uninitialised and pads each row to a multiple of four bytes: 5
    // pixels take 15 bytes in a 16-byte row. Both parts are therefore written below, so that
    // comparisons of raw memory are repeatable.
    QImage image(width, height, QImage::Format_BGR888);
    for (int r = 0; r < height; ++r) {
        uchar* row = image.scanLine(r);
        std::fill(row, row + 3 * width, value);
        std::fill(row + 3 * width, row + image.bytesPerLine(), padding);
    }
    return image;
}

// Makes an RGB32 image, a format that BlendBitmaps has to convert before it can blend, unlike the
// 24-bit images from filled().
QImage solid(const QSize& size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Swaps in a screen copy of one colour (or the pattern) for the test's lifetime and records what
// was asked for.
class FakeScreen {
public:
    // An invalid colour, such as QColor{}, selects the pattern; the default is a plain green that
    // cannot be mistaken for the white of an unfilled target.
    explicit FakeScreen(QColor colour = QColor(0, 128, 0)) {
        // The installed function holds this object's address, so it must be removed before the
        // object dies. SetScreenGrabber hands back the grabber it replaces, which is kept for the
        // destructor.
        previous_ = SetScreenGrabber([this, colour](const QRect& area) {
            requests.append(area);
            if (null) {
                return QImage();
            }
            // The pattern is built from the area's own position, so a copy taken one pixel off
            // differs from the expected one even when its size is right.
            return colour.isValid() ? solid(area.size(), colour) : patterned(area);
        });
    }
    // Puts back the grabber found at construction, so nested instances have to end in reverse
    // order, as local variables do.
    ~FakeScreen() { SetScreenGrabber(previous_); }
    // A copy would not be the object that the installed function writes to, and it would restore
    // the grabber a second time.
    FakeScreen(const FakeScreen&) = delete;
    FakeScreen& operator=(const FakeScreen&) = delete;

    // Areas in the order they were asked for, including those answered with a null image.
    QList<QRect> requests;
    // Read at each request, so a test may set it after construction to make later grabs fail.
    bool null = false;

private:
    ScreenGrabber previous_;
};

// Keeps Qt's warnings out of the log for its lifetime.
class QuietWarnings {
public:
    // The message handler is global to the process, so an instance should cover just the
    // statements expected to warn; warnings from elsewhere are lost meanwhile.
    QuietWarnings()
        : previous_(
              qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {
    }
    ~QuietWarnings() { qInstallMessageHandler(previous_); }
    QuietWarnings(const QuietWarnings&) = delete;
    QuietWarnings& operator=(const QuietWarnings&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace

// Runs the splash both ways: with its real timers inside exec(), for timing and closing, and with
// FadeTimerTimer called by hand, for exact frames. Qt Test calls each slot once per row of its
// _data function, with init() and cleanup() around every row, so no state passes from one row to
// the next. Tests that show the window first install a FakeScreen, which makes the blended
// background known and records the area asked for.
class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blendOneChannel_data();
    void blendOneChannel();
    void blendFollowsTheRuleForEveryValueAndTick();
    void blendLeavesPaddingAndSharedPictureAlone();
    void blendConvertsTheScreenCopyToTwentyFourBits();

    void centredOrigin_data();
    void centredOrigin();
    void deviceRect_data();
    void deviceRect();
    void scaledToDevice_data();
    void scaledToDevice();
    void pictureUnscaledAtRatioOne();

    void grabFillsFromTheScreen();
    void failedGrabLeavesWhite();
    void partOutsideTheScreenStaysWhite();
    void directCopyIsQtsGrab();

    void definitionAndPictures();
    void showPlacesAndGrabsBeforeTheFirstTick();
    void framesFollowTheRuleInDevicePixels_data();
    void framesFollowTheRuleInDevicePixels();
    void fadeHoldAndClose();
    void everyTickStartsFromTheUntouchedPicture();
    void fadeEndsOnThePictureWhateverTheTag_data();
    void fadeEndsOnThePictureWhateverTheTag();
    void closeFromOutside_data();
    void closeFromOutside();
    void escapeDoesNotClose();
    void noHoldCountClosesAfterTheFade();
    void timerThatCannotStartRaises_data();
    void timerThatCannotStartRaises();

private:
    // Holds a recorder only between init() and cleanup(); being optional lets each row start with
    // a fresh one.
    std::optional<ErrorRecorder> errors_;
};

void TestSplash::init() {
    errors_.emplace();
}

void TestSplash::cleanup() {
    // The texts are taken out and the recorder removed before the check, because a failing
    // QVERIFY2 returns at once and would leave the recorder in place.
    const QStringList errors = errors_->texts();
    errors_.reset();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The tick is the picture's share in percent and 100 - tick the copy's. Each share is truncated to
// a whole number before the two are added.
void TestSplash::blendOneChannel_data() {
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("copy");
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("shown");

    // 255 * 1 / 100 is 2.55, cut to 2, and the copy adds 0.
    QTest::newRow("tick 1: picture 255 over copy 0 shows 2") << 255 << 0 << 1 << 2;
    // 255 * 99 / 100 is 252.45, cut to 252.
    QTest::newRow("tick 1: picture 0 over copy 255 shows 252") << 0 << 255 << 1 << 252;
    QTest::newRow("tick 100 shows the picture") << 17 << 230 << 100 << 17;
    // 101 * 50 / 100 gives 50 and 99 * 50 / 100 gives 49, so 99; adding before dividing would give
    // 100.
    QTest::newRow("tick 50: half of each, truncated apart") << 101 << 99 << 50 << 99;
    for (int tick = 1; tick <= 100; ++tick) {
        // 255 * tick / 100 is whole only at multiples of 20: tick 20 gives 51 + 204 = 255. At
        // other ticks the two lost fractions add up to one, so equal inputs darken by one: tick 1
        // gives 2 + 252 = 254.
        const bool whole = tick % 20 == 0;
        QTest::addRow("255 over 255 at tick %d shows %d", tick, whole ? 255 : 254)
            << 255 << 255 << tick << (whole ? 255 : 254);
    }
}

void TestSplash::blendOneChannel() {
    QFETCH(int, picture);
    QFETCH(int, copy);
    QFETCH(int, tick);
    QFETCH(int, shown);

    QImage dest = filled(3, 2, static_cast<uchar>(picture), 0);
    QImage source = filled(3, 2, static_cast<uchar>(copy), 0);
    // The weight passed is the copy's share, so it runs against the tick: tick 1 passes 99 and
    // tick 100 passes 0.
    BlendBitmaps(dest, source, static_cast<std::uint8_t>(100 - tick));
    for (int r = 0; r < 2; ++r) {
        // Three pixels of three bytes; the padding behind them is left out.
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(int(dest.constScanLine(r)[i]), shown);
        }
    }
}

void TestSplash::blendFollowsTheRuleForEveryValueAndTick() {
    // Every picture value against every copy value: x is the picture's byte, y the copy's.
    QImage picture(256, 256, QImage::Format_BGR888);
    // One 256 x 256 pair of images covers all 65536 combinations of picture and copy value in a
    // single blend per tick.
    QImage copy(256, 256, QImage::Format_BGR888);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            for (int c = 0; c < 3; ++c) {
                picture.scanLine(y)[3 * x + c] = static_cast<uchar>(x);
                copy.scanLine(y)[3 * x + c] = static_cast<uchar>(y);
            }
        }
    }
    for (int tick = 1; tick <= 100; ++tick) {
        // Each tick starts again from the picture; blending into the previous frame would mix the
        // copy in repeatedly and break the formula below.
        QImage frame = picture;
        BlendBitmaps(frame, copy, static_cast<std::uint8_t>(100 - tick));
        for (int y = 0; y < 256; ++y) {
            const uchar* row = frame.constScanLine(y);
            for (int x = 0; x < 256; ++x) {
                // Two separate divisions, as in the blend. The shares add up to 100, so the sum
                // stays within 0 to 255 and needs no clamping.
                const int expected = x * tick / 100 + y * (100 - tick) / 100;
                for (int c = 0; c < 3; ++c) {
                    // A plain comparison, since this runs 19,660,800 times; the message is built
                    // only on the first mismatch, where QFAIL leaves the test.
                    if (row[3 * x + c] != expected) {
                        QFAIL(qPrintable(QStringLiteral("tick %1, picture %2, copy %3: %4, not %5")
                                             .arg(tick)
                                             .arg(x)
                                             .arg(y)
                                             .arg(row[3 * x + c])
                                             .arg(expected)));
                    }
                }
            }
        }
    }
}

void TestSplash::blendLeavesPaddingAndSharedPictureAlone() {
    // 5 pixels make 15 bytes, so every row carries one byte of padding.
    const QImage untouched = filled(5, 4, 200, 0xAB);
    // Shares its pixels with `untouched` until one of them is written, so a blend that wrote
    // through the shared data would change both.
    QImage frame = untouched;
    QImage copy = filled(5, 4, 10, 0xCD);
    // Confirms the layout on which the checks of byte 15 below depend.
    QCOMPARE(untouched.bytesPerLine(), 16);
    for (int tick = 1; tick <= 100; ++tick) {
        frame = untouched;
        BlendBitmaps(frame, copy, static_cast<std::uint8_t>(100 - tick));
    }
    // Compared with a newly made image, because a second QImage sharing the same data would have
    // changed along with it.
    QCOMPARE(untouched, filled(5, 4, 200, 0xAB));
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(int(frame.constScanLine(r)[15]), 0xAB);
        QCOMPARE(int(copy.constScanLine(r)[15]), 0xCD);
        QCOMPARE(int(untouched.constScanLine(r)[15]), 0xAB);
    }
    // The last blend was tick 100, where 200 * 100 / 100 + 10 * 0 / 100 is 200 again, so all 64
    // bytes, padding included, must match.
    QVERIFY(std::memcmp(frame.constBits(), untouched.constBits(), untouched.sizeInBytes()) == 0);
}

void TestSplash::blendConvertsTheScreenCopyToTwentyFourBits() {
    QImage frame = filled(4, 3, 0, 0);
    // Starts in RGB32 with a different value in each channel, so red and blue swapped by the
    // conversion would show.
    QImage copy = solid(QSize(4, 3), QColor(255, 128, 0));
    BlendBitmaps(frame, copy, 99);
    QCOMPARE(copy.format(), QImage::Format_BGR888);
    // The black picture adds nothing, leaving 99 percent of the copy: 255 gives 252, and 128 gives
    // 126.72, cut to 126.
    QCOMPARE(frame.pixelColor(1, 1), QColor(252, 126, 0));
}

// The origin is half of screen minus window, with halves going to the even neighbour. The odd
// differences matter most: 350.5 to 350 rules out rounding up, while 305.5 to 306 and -1.5 to -2
// rule out truncation.
void TestSplash::centredOrigin_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("origin");

    QTest::newRow("1024 wide: left 351") << 1024 << 322 << 351;
    QTest::newRow("768 high: top 306") << 768 << 156 << 306;
    QTest::newRow("1023 wide: 350.5 goes to even 350") << 1023 << 322 << 350;
    QTest::newRow("767 high: 305.5 goes to even 306") << 767 << 156 << 306;
    // A window larger than the screen hangs over evenly on both sides: (320 - 322) / 2 is -1.
    QTest::newRow("320 wide: -1, not clamped") << 320 << 322 << -1;
    QTest::newRow("155 high: -0.5 goes to even 0") << 155 << 156 << 0;
    QTest::newRow("153 high: -1.5 goes to even -2") << 153 << 156 << -2;
}

void TestSplash::centredOrigin() {
    QFETCH(int, screen);
    QFETCH(int, window);
    QFETCH(int, origin);
    QCOMPARE(CentredOrigin(screen, window), origin);
}

// Position and size are each scaled and rounded separately, with the halves here going up, unlike
// in CentredOrigin.
void TestSplash::deviceRect_data() {
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("device");

    const QRect splash(351, 306, 322, 156);
    QTest::newRow("ratio 1: the same pixels") << splash << 1.0 << splash;
    QTest::newRow("ratio 2: twice everything") << splash << 2.0 << QRect(702, 612, 644, 312);
    QTest::newRow("ratio 1.5: 526.5 rounds to 527") << splash << 1.5 << QRect(527, 459, 483, 234);
    // 438.75 gives 439 and 382.5 gives 383. The width is rounded by itself: taking it from the
    // rounded right edge, 841 - 439, would give 402 instead of 403.
    QTest::newRow("ratio 1.25: 402.5 wide rounds to 403")
        << splash << 1.25 << QRect(439, 383, 403, 195);
    QTest::newRow("ratio 2, left of the screen")
        << QRect(-1, 0, 322, 156) << 2.0 << QRect(-2, 0, 644, 312);
}

void TestSplash::deviceRect() {
    QFETCH(QRect, logical);
    QFETCH(qreal, ratio);
    QFETCH(QRect, device);
    QCOMPARE(DeviceRect(logical, ratio), device);
}

// Whole ratios must repeat pixels exactly; fractional ones must blend neighbours, and are
// therefore checked by range rather than by value.
void TestSplash::scaledToDevice_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("repeated");

    QTest::newRow("ratio 2: each pixel repeated in a 2 x 2 block")
        << 2.0 << QSize(644, 312) << true;
    QTest::newRow("ratio 3: each pixel repeated in a 3 x 3 block")
        << 3.0 << QSize(966, 468) << true;
    QTest::newRow("ratio 1.5: smooth") << 1.5 << QSize(483, 234) << false;
    QTest::newRow("ratio 1.25: smooth") << 1.25 << QSize(403, 195) << false;
}

void TestSplash::scaledToDevice() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(bool, repeated);

    // The image is a value of its own, so it outlives the temporary window it was read from.
    const QImage picture = TSplashfrm().Splashimg->Picture();
    const QImage scaled = ScaledToDevice(picture, ratio);
    QCOMPARE(scaled.size(), size);
    QCOMPARE(scaled.format(), QImage::Format_BGR888);
    // The ratio is carried by the image, so that 644 x 312 device pixels at ratio 2 still measure
    // 322 x 156 logical ones.
    QCOMPARE(scaled.devicePixelRatio(), ratio);
    QCOMPARE(scaled.deviceIndependentSize().toSize(), QSize(322, 156));
    int between = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QColor seen = scaled.pixelColor(x, y);
            // Nearest source pixel, and the two around it that a smooth resampling mixes.
            const int sx = std::min(321, int(x / ratio)), sy = std::min(155, int(y / ratio));
            if (repeated) {
                if (seen != picture.pixelColor(sx, sy)) {
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is not source %3,%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(sx)
                                         .arg(sy)));
                }
                continue;
            }
            // The range spans the 3 x 3 source block around the nearest pixel and the three
            // channels together, so it is a loose bound that smooth scaling must stay inside.
            int low = 255, high = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QColor near = picture.pixelColor(std::clamp(sx + dx, 0, 321),
                                                           std::clamp(sy + dy, 0, 155));
                    low = std::min({low, near.red(), near.green(), near.blue()});
                    high = std::max({high, near.red(), near.green(), near.blue()});
                }
            }
            for (const int channel : {seen.red(), seen.green(), seen.blue()}) {
                // The margin of 2 allows for rounding in the resampling.
                QVERIFY(channel >= low - 2 && channel <= high + 2);
            }
            // Counts pixels that differ from their nearest source pixel, which plain repetition
            // would leave at zero.
            between += seen != picture.pixelColor(sx, sy) ? 1 : 0;
        }
    }
    if (!repeated) {
        // Not merely the nearest pixel: the edges are smoothed.
        QVERIFY2(between > size.width() * size.height() / 100,
                 qPrintable(QString::number(between)));
    }
}

void TestSplash::pictureUnscaledAtRatioOne() {
    const QImage picture = TSplashfrm().Splashimg->Picture();
    const QImage same = ScaledToDevice(picture, 1.0);
    // Equal cache keys mean that both images share the same data, so ratio 1 costs neither a copy
    // nor a conversion.
    QCOMPARE(same.cacheKey(), picture.cacheKey());
    QCOMPARE(same.devicePixelRatio(), 1.0);
}

void TestSplash::grabFillsFromTheScreen() {
    FakeScreen screen(QColor(10, 20, 30));
    QImage target;
    // The target starts out null, so the grab has to give it its size as well as its pixels.
    GrabScreen(QRect(5, 6, 40, 30), target);
    QCOMPARE(screen.requests, QList<QRect>{QRect(5, 6, 40, 30)});
    QCOMPARE(target.size(), QSize(40, 30));
    QCOMPARE(target.pixelColor(0, 0), QColor(10, 20, 30));
    QCOMPARE(target.pixelColor(39, 29), QColor(10, 20, 30));
}

void TestSplash::failedGrabLeavesWhite() {
    FakeScreen screen;
    // The grabber still gets the request but answers with a null image; the target must
    // nevertheless have the full size, ready for blending.
    screen.null = true;
    QImage target;
    GrabScreen(QRect(0, 0, 12, 7), target);
    QCOMPARE(target.size(), QSize(12, 7));
    QCOMPARE(target.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(target.pixelColor(11, 6), QColor(Qt::white));
}

void TestSplash::partOutsideTheScreenStaysWhite() {
    FakeScreen screen(QColor(10, 20, 30));
    // Grab areas are in device pixels, so the screen's logical size is converted first.
    const QSize size =
        DeviceRect(QGuiApplication::primaryScreen()->geometry(), primaryRatio()).size();
    QImage target;
    // One column lies left of the screen and the lower 56 of the 156 rows lie below it.
    GrabScreen(QRect(-1, size.height() - 100, 322, 156), target);
    // Only the part on the screen is requested: 322 - 1 columns and 100 rows.
    QCOMPARE(screen.requests, QList<QRect>{QRect(0, size.height() - 100, 321, 100)});
    QCOMPARE(target.size(), QSize(322, 156));
    QCOMPARE(target.pixelColor(0, 0), QColor(Qt::white));
    // Target column 1 is screen column 0. The clipped copy must land there and not at the target's
    // corner, or the whole background would be shifted by a pixel.
    QCOMPARE(target.pixelColor(1, 0), QColor(10, 20, 30));
    // Row 99 is the last on the screen and row 100 the first below it.
    QCOMPARE(target.pixelColor(321, 99), QColor(10, 20, 30));
    QCOMPARE(target.pixelColor(1, 100), QColor(Qt::white));
}

// On X11 the copy is read from the root window by hand: it must give what Qt's grab gives, pixel
// for pixel, over a window whose every pixel differs from its neighbours.
void TestSplash::directCopyIsQtsGrab() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("the direct copy is X11's");
    }
    // Without a frame and without the window manager, the window lies exactly where setGeometry
    // puts it.
    QWidget painted(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    QLinearGradient gradient(0, 0, 120, 80);
    gradient.setColorAt(0, QColor(250, 10, 40));
    gradient.setColorAt(1, QColor(20, 200, 90));
    QPalette palette = painted.palette();
    palette.setBrush(QPalette::Window, gradient);
    painted.setPalette(palette);
    painted.setAutoFillBackground(true);
    painted.setGeometry(30, 40, 120, 80);
    painted.show();
    QVERIFY(QTest::qWaitForWindowExposed(&painted));
    QCoreApplication::processEvents();
    QScreen* const screen = QGuiApplication::primaryScreen();
    // An exposed window may not have reached the screen yet, so this polls a pixel in the middle
    // of it until it has been painted.
    QTRY_VERIFY(screen->grabWindow(0, 90, 80, 1, 1).toImage().pixelColor(0, 0) !=
                QColor(Qt::black));
    // Wider than the window on every side, so that its edges are in the copy too.
    const QRect area(20, 30, 140, 100);
    const QImage direct = CopyScreenDirectly(area);
    QVERIFY(!direct.isNull());
    QCOMPARE(direct.format(), QImage::Format_RGB32);
    // Converted because images of different formats never compare equal, even when their colours
    // agree.
    const QImage qts = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(direct, qts);
    // Nothing to copy, or an area the root does not hold whole: Qt's grab serves instead.
    QVERIFY(CopyScreenDirectly(QRect()).isNull());
    // Ten of its twenty columns lie beyond the right edge; such an area gives a null image and not
    // a partial copy.
    const QRect beyond(screen->geometry().width() - 10, 0, 20, 20);
    QVERIFY(CopyScreenDirectly(beyond).isNull());
}

void TestSplash::definitionAndPictures() {
    TSplashfrm splash;
    QCOMPARE(splash.objectName(), QStringLiteral("Splashfrm"));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    // Screen readers announce it by the product's name; it shows no title.
    QCOMPARE(splash.accessibleName(), QStringLiteral("Davi Diriz 1.0"));
    QCOMPARE(splash.windowTitle(), QString());
    QCOMPARE(splash.FadeTimer->Tag, 80);
    QCOMPARE(splash.FadeTimer->interval(), 10);
    QCOMPARE(splash.FadeTimer->timerType(), Qt::PreciseTimer);
    QCOMPARE(splash.HideTimer->Tag, 3);
    QCOMPARE(splash.HideTimer->interval(), 1000);
    QCOMPARE(splash.HideTimer->timerType(), Qt::PreciseTimer);
    // Creating the window must start nothing; the fade begins when it is shown.
    QVERIFY(!splash.FadeTimer->isActive());
    QVERIFY(!splash.HideTimer->isActive());
    QVERIFY(splash.Splashimg->isHidden());
    QCOMPARE(splash.Splashimg->cursor().shape(), Qt::WaitCursor);

    // FormCreate keeps the untouched picture: 322 x 156 in 24 bits.
    QCOMPARE(splash.SplashCopy.size(), QSize(322, 156));
    QCOMPARE(splash.SplashCopy.format(), QImage::Format_BGR888);
    QCOMPARE(splash.SplashCopy, splash.Splashimg->Picture());
    // The screen is not copied until the window is shown, when its place is known.
    QVERIFY(splash.ScreenShot.isNull());
}

void TestSplash::showPlacesAndGrabsBeforeTheFirstTick() {
    FakeScreen screen(QColor(0, 128, 0));
    TSplashfrm splash;
    splash.FadeTimer->setInterval(3600000); // hold the window in the state before its first tick
    splash.show();
    QCOMPARE(splash.FadeProgress, 0);
    QVERIFY(splash.FadeTimer->isActive());

    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const QRect device = DeviceRect(splashPlace(), primaryRatio());
    QCOMPARE(splash.size(), QSize(322, 156));
    QCOMPARE(splash.Splashimg->size(), QSize(322, 156));
    // splashPlace() counts from the screen's corner, so the corner is added for a primary screen
    // that does not start at (0, 0).
    QCOMPARE(splash.pos(), primary.topLeft() + splashPlace().topLeft());
    // Exactly one request, in device pixels. The copy has to be taken before the window appears,
    // or it would contain the window itself.
    QCOMPARE(screen.requests, QList<QRect>{device});
    QCOMPARE(splash.ScreenShot.size(), device.size());
    QCOMPARE(splash.ScreenShot.devicePixelRatio(), primaryRatio());

    // Until the first tick the window shows the screen copy: no purple, no picture yet.
    QVERIFY(splash.Splashimg->isHidden());
    const QImage shown = splash.grab().toImage();
    QCOMPARE(shown.size(), device.size());
    QCOMPARE(shown.pixelColor(0, 0), QColor(0, 128, 0));
    QCOMPARE(shown.pixelColor(device.width() - 1, device.height() - 1), QColor(0, 128, 0));
    QCOMPARE(shown.pixelColor(device.width() / 2, device.height() / 2), QColor(0, 128, 0));
    splash.close();
}

void TestSplash::framesFollowTheRuleInDevicePixels_data() {
    QTest::addColumn<int>("tick");
    QTest::newRow("tick 1") << 1;
    QTest::newRow("tick 37, mid-fade") << 37;
    QTest::newRow("tick 99") << 99;
    QTest::newRow("tick 100, the held picture") << 100;
}

void TestSplash::framesFollowTheRuleInDevicePixels() {
    QFETCH(int, tick);
    // The invalid colour selects the pattern, which makes a background shifted or scaled by even
    // one pixel fail.
    FakeScreen screen(QColor{});
    TSplashfrm splash;
    // Taken before show(), because SplashCopy is expected to hold the device-sized picture
    // afterwards; scaling that again would be wrong at ratios other than 1.
    const QImage picture = ScaledToDevice(splash.SplashCopy, primaryRatio());
    splash.FadeTimer->setInterval(3600000); // the test drives the ticks itself
    splash.show();
    const QRect device = DeviceRect(splashPlace(), primaryRatio());
    for (int k = 1; k <= tick; ++k) {
        // With the default Tag of 80 each call moves the fade on by one percent, so `tick` calls
        // end at exactly `tick` percent.
        splash.FadeTimerTimer(splash.FadeTimer);
    }
    // What the window paints, read back in device pixels.
    const QImage shown = splash.grab().toImage();
    QCOMPARE(shown.size(), device.size());
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            const QColor s = patternAt(device.x() + x, device.y() + y);
            // The same truncation of each share as in the blend: at tick 37 a blue of 255 in the
            // pattern adds 255 * 63 / 100, which is 160.
            const QColor expected(p.red() * tick / 100 + s.red() * (100 - tick) / 100,
                                  p.green() * tick / 100 + s.green() * (100 - tick) / 100,
                                  p.blue() * tick / 100 + s.blue() * (100 - tick) / 100);
            if (shown.pixelColor(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2: %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixelColor(x, y).name(), expected.name())));
            }
        }
    }
    splash.close();
}

void TestSplash::fadeHoldAndClose() {
    FakeScreen screen(QColor(0, 0, 0));
    TSplashfrm splash;
    const QImage picture = ScaledToDevice(splash.SplashCopy, primaryRatio());
    int fadeTicks = 0;
    int holdTicks = 0;
    QList<int> progress;
    // The recorded progress has to begin at 1, so this function must run after the window's own
    // handler for the same tick. A failing check in here leaves just this function, but the test
    // is still marked as failed.
    connect(splash.FadeTimer, &QTimer::timeout, this, [&] {
        ++fadeTicks;
        progress.append(splash.FadeProgress);
        QVERIFY(splash.Splashimg->isVisible());
        // The tick that reaches 100 must also stop the fade and start the hold, so that the two
        // timers do not overlap.
        if (splash.FadeProgress == 100) {
            QCOMPARE(splash.Splashimg->Picture(), picture); // frame 100 is the picture
            QVERIFY(!splash.FadeTimer->isActive());
            QVERIFY(splash.HideTimer->isActive());
        }
    });
    connect(splash.HideTimer, &QTimer::timeout, this, [&] { ++holdTicks; });
    QSignalSpy finished(&splash, &QDialog::finished);
    // The normal run takes about four seconds, 100 ticks of 10 ms and 3 of 1000 ms, well short of
    // this limit.
    QTimer::singleShot(60000, &splash, &QWidget::close); // never hang the suite

    // The window closes without being accepted, so exec() reports Rejected.
    QCOMPARE(splash.exec(), int(QDialog::Rejected));

    QCOMPARE(fadeTicks, 100);
    QList<int> expected;
    for (int k = 1; k <= 100; ++k) {
        expected.append(k);
    }
    // Comparing the whole list catches a skipped, repeated or reordered percentage that the count
    // of ticks would miss.
    QCOMPARE(progress, expected);
    QCOMPARE(holdTicks, 3);
    // Tag counts the remaining hold ticks down from 3, and the window closes at 0.
    QCOMPARE(splash.HideTimer->Tag, 0);
    QVERIFY(!splash.FadeTimer->isActive());
    QVERIFY(!splash.HideTimer->isActive());
    QVERIFY(!splash.isVisible());
    QCOMPARE(finished.count(), 1);
    // Closing frees both source images, while the frame held by Splashimg stays.
    QVERIFY(splash.ScreenShot.isNull());
    QVERIFY(splash.SplashCopy.isNull());
    // The frame on show is still the whole picture, byte for byte.
    QCOMPARE(splash.Splashimg->Picture(), picture);
}

void TestSplash::everyTickStartsFromTheUntouchedPicture() {
    FakeScreen screen(QColor(255, 255, 255));
    TSplashfrm splash;
    const QImage picture = ScaledToDevice(splash.SplashCopy, primaryRatio());
    splash.FadeTimer->setInterval(3600000); // the test drives the ticks itself
    splash.show();
    // A separate QImage value: when BlendBitmaps converts it, it detaches from the window's
    // ScreenShot and leaves that unchanged.
    QImage copy = splash.ScreenShot;
    for (int k = 1; k <= 100; ++k) {
        splash.FadeTimerTimer(splash.FadeTimer);
        QCOMPARE(splash.FadeProgress, k);
        QImage expected = picture;
        BlendBitmaps(expected, copy, static_cast<std::uint8_t>(100 - k));
        // Blending over the last frame would drift. For a black picture on this white copy, tick 2
        // must show 255 * 98 / 100 = 249; starting from tick 1's 252 would add 5 and show 254.
        QCOMPARE(splash.Splashimg->Picture(), expected);
    }
    QCOMPARE(splash.SplashCopy, picture);
    // Compares raw memory, so a write into the row padding would be noticed too.
    QVERIFY(std::memcmp(splash.SplashCopy.constBits(), picture.constBits(),
                        picture.sizeInBytes()) == 0);
    QVERIFY(splash.HideTimer->isActive());
    splash.close();
}

void TestSplash::fadeEndsOnThePictureWhateverTheTag_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<int>>("progress");
    // Lists the progress after each tick, with the last step cut off at 100.
    const auto steps = [](int step, int count) {
        QList<int> list;
        for (int k = 1; k <= count; ++k) {
            list.append(std::min(100, k * step));
        }
        return list;
    };
    QTest::newRow("80, the window's own: 1 a tick") << 80 << steps(1, 100);
    QTest::newRow("100: 1 a tick") << 100 << steps(1, 100);
    // 100 / 30 is 3 in whole numbers: 33 ticks reach 99 and the 34th adds the missing 1.
    QTest::newRow("30 does not divide 100: 3 a tick, the last 1") << 30 << steps(3, 34);
    // 100 / 7 is 14: seven ticks reach 98 and the eighth stops at 100 instead of 112.
    QTest::newRow("7: 14 a tick, the last 2") << 7 << steps(14, 8);
    QTest::newRow("1: the picture at once") << 1 << steps(100, 1);
    // 100 / 150 is 0 in whole numbers, and such a step would never end the fade, so it must be at
    // least 1.
    QTest::newRow("150, more ticks than percents: 1 a tick") << 150 << steps(1, 100);
    // Zero cannot be divided by, so this row demands a single full step.
    QTest::newRow("0: the picture at once") << 0 << steps(100, 1);
}

void TestSplash::fadeEndsOnThePictureWhateverTheTag() {
    QFETCH(int, tag);
    QFETCH(QList<int>, progress);
    FakeScreen screen(QColor(255, 255, 255));
    TSplashfrm splash;
    const QImage picture = ScaledToDevice(splash.SplashCopy, primaryRatio());
    splash.FadeTimer->setInterval(3600000); // the test drives the ticks itself
    // Set before the first tick, so that the whole fade runs with this value.
    splash.FadeTimer->Tag = tag;
    splash.show();
    QList<int> seen;
    // Stops after 200 ticks, so that a fade that never reaches 100 fails the comparison instead of
    // looping forever.
    while (seen.size() < 200 && (seen.isEmpty() || seen.last() < 100)) {
        splash.FadeTimerTimer(splash.FadeTimer);
        seen.append(splash.FadeProgress);
    }
    QCOMPARE(seen, progress);
    QVERIFY(!splash.FadeTimer->isActive());
    QVERIFY(splash.HideTimer->isActive());
    QCOMPARE(splash.Splashimg->Picture(), picture);
    splash.close();
}

void TestSplash::closeFromOutside_data() {
    QTest::addColumn<bool>("duringHold");
    QTest::newRow("during the fade") << false;
    QTest::newRow("during the hold") << true;
}

void TestSplash::closeFromOutside() {
    QFETCH(bool, duringHold);
    FakeScreen screen;
    TSplashfrm splash;
    int ticksAfterClose = 0;
    bool closed = false;
    // Counts timer signals that arrive once `closed` is set; closing must have silenced both
    // timers.
    auto countLate = [&] {
        ticksAfterClose += closed ? 1 : 0;
    };
    connect(splash.FadeTimer, &QTimer::timeout, this, countLate);
    connect(splash.HideTimer, &QTimer::timeout, this, countLate);
    connect(splash.FadeTimer, &QTimer::timeout, this, [&] {
        // Each of these values is reached in one tick only, so the close is scheduled once.
        if (splash.FadeProgress == (duringHold ? 100 : 50)) {
            // A delay of 0 closes from the event loop after the current tick's handlers are done.
            // The 500 ms fall before the first hold tick at 1000 ms, which is why Tag must still
            // be 3 below.
            QTimer::singleShot(duringHold ? 500 : 0, &splash, [&] {
                closed = true;
                splash.close();
            });
        }
    });
    QTimer::singleShot(60000, &splash, &QWidget::close);

    splash.exec();

    // Shows that the scheduled close ended exec() and not the 60-second limit.
    QVERIFY(closed);
    QVERIFY(!splash.isVisible());
    QVERIFY(splash.ScreenShot.isNull());
    QVERIFY(splash.SplashCopy.isNull());
    QVERIFY(!splash.FadeTimer->isActive());
    QVERIFY(!splash.HideTimer->isActive());
    QCOMPARE(splash.HideTimer->Tag, 3);
    QCOMPARE(splash.FadeProgress, duringHold ? 100 : 50);
    // A tick that was due would have come within this time.
    QTest::qWait(1200);
    QCOMPARE(ticksAfterClose, 0);
}

void TestSplash::escapeDoesNotClose() {
    FakeScreen screen;
    TSplashfrm splash;
    splash.show();
    // QDialog rejects itself on Escape by default, so the window has to keep the key from doing
    // that.
    QTest::keyClick(&splash, Qt::Key_Escape);
    QVERIFY(splash.isVisible());
    // The kept picture tells whether the clean-up on closing has run; it must be gone after
    // close() below.
    QVERIFY(!splash.SplashCopy.isNull());
    splash.close();
    QVERIFY(splash.SplashCopy.isNull());
}

void TestSplash::noHoldCountClosesAfterTheFade() {
    // Without a hold the window could never close itself; it closes after the last frame.
    FakeScreen screen;
    TSplashfrm splash;
    // With no hold ticks to count down, the end of the fade has to do the closing.
    splash.HideTimer->Tag = 0;
    QTimer::singleShot(60000, &splash, &QWidget::close);
    splash.exec();
    QCOMPARE(splash.FadeProgress, 100);
    QVERIFY(splash.SplashCopy.isNull());
}

// Two ways to make Qt refuse a timer: starting it from a thread other than its own, and giving it
// a negative interval.
void TestSplash::timerThatCannotStartRaises_data() {
    QTest::addColumn<bool>("inThreadWithoutLoop");
    QTest::addColumn<int>("interval");

    QTest::newRow("owned by a thread without an event loop") << true << 1000;
    QTest::newRow("negative period") << false << -1;
}

void TestSplash::timerThatCannotStartRaises() {
    QFETCH(bool, inThreadWithoutLoop);
    QFETCH(int, interval);

    // Never started, so it has no event loop. It is declared before the timer and therefore
    // destroyed after it.
    QThread elsewhere;
    TTimer timer;
    timer.setInterval(interval);
    if (inThreadWithoutLoop) {
        timer.moveToThread(&elsewhere);
    }
    {
        // Qt warns of the refusal in words, and a number of warnings, that differ between
        // versions; what counts is the exception and the stopped timer.
        const QuietWarnings quiet;
        try {
            // QTimer reports a refused start by a warning alone; setEnabled must turn it into an
            // exception.
            timer.setEnabled(true);
            QFAIL("no exception");
        } catch (const EOutOfResources& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Pas assez de timers disponibles"));
        }
    }
    // After the failed start the timer must report itself as disabled and not keep the requested
    // state.
    QVERIFY(!timer.Enabled());
}

DAVI_TEST_MAIN(TestSplash)

#include "tst_splash.moc"

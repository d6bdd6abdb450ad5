// Benchmarks of the splash: one blended frame, and the pacing of the fade and the hold.
#include "application.h"
#include "screencopy.h"
#include "splash.h"
#include "splashframes.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Times FadeFrame alone on generated pictures at three pixel ratios, then runs the whole splash
// three times and derives its pacing from the moments at which its signals arrive. The blends need
// no window, while the splash runs need the TApplication that main creates first. Results are only
// printed; no limit is checked.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 3000 samples give index 1500.
    // The vector must not be empty.
    return values[values.size() / 2];
}

QImage pattern(const QSize& size, int seed) {
    QImage image(size, QImage::Format_BGR888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < 3 * image.width(); ++i) {
            // Only pixel bytes are written: 322 pixels fill 966 bytes of a 968-byte row, and
            // scanLine() steps over the padding.
            row[i] = static_cast<uchar>((i * 7 + y * 13 + seed) & 0xFF);
        }
    }
    return image;
}

// One frame at a screen's device-pixel ratio, as a tick makes it: the window's 322 x 156 logical
// pixels in device pixels, the frame starting from the shared picture, which the first write
// copies.
void benchBlend(qreal ratio) {
    const QSize size = DeviceRect(QRect(0, 0, 322, 156), ratio).size();
    const QImage picture = pattern(size, 1);
    const QImage copy = pattern(size, 2);
    std::vector<double> tick;
    for (int run = 0; run < 3000; ++run) {
        // Weights run from 0 to 99 again and again, so each is timed 30 times.
        const auto weight = static_cast<std::uint8_t>(run % 100);
        const auto start = std::chrono::steady_clock::now();
        const QImage frame = FadeFrame(picture, copy, weight);
        // The clock is read while the frame still exists, so freeing it is not counted.
        tick.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::printf("FadeFrame at ratio %g (%dx%d device pixels): median %.1f us\n", ratio,
                size.width(), size.height(), median(tick));
}

void benchPacing() {
    SetScreenGrabber([](const QRect& area) {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image;
    });
    for (int run = 1; run <= 3; ++run) {
        TSplashfrm splash;
        QElapsedTimer clock;
        std::vector<qint64> fade;
        qint64 closed = -1;
        QObject::connect(splash.FadeTimer, &QTimer::timeout, &splash,
                         [&] { fade.push_back(clock.nsecsElapsed()); });
        QObject::connect(&splash, &QDialog::finished, &splash,
                         [&] { closed = clock.nsecsElapsed(); });
        // Started just before exec(), so the time to the first tick includes showing the window.
        clock.start();
        splash.exec();
        // Ticks at 50, 100 and 150 ms and a close at 1150 ms give firstMs 50, fadeMs 100 and
        // holdMs 1000.
        const double fadeMs = (fade.back() - fade.front()) / 1e6;
        const double firstMs = fade.front() / 1e6;
        const double holdMs = (closed - fade.back()) / 1e6;
        qint64 longest = 0;
        for (std::size_t i = 1; i < fade.size(); ++i) {
            longest = std::max(longest, fade[i] - fade[i - 1]);
        }
        std::printf("run %d: %zu fade ticks, first after %.1f ms, tick 1 to tick %zu in %.1f ms "
                    "(longest gap %.1f ms); closed %.1f ms after the last fade tick\n",
                    run, fade.size(), firstMs, fade.size(), fadeMs, longest / 1e6, holdMs);
    }
}

} // namespace

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        benchBlend(ratio);
    }
    benchPacing();
    return 0;
}

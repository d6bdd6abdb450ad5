// Tests of the splash's frame arithmetic as functions: what they are given stays as it was, and
// their results are exact to the byte.
#include "splash.h"
#include "splashframes.h"
#include "splashtestsupport.h"
#include "testsupport.h"

#include <QTest>
#include <algorithm>
#include <cstring>

namespace {

// An image of `format` whose bytes vary with the place, padding included.
QImage varied(const QSize& size, QImage::Format format, int seed) {
    // QImage(size, format) leaves its pixels uninitialised, so the loops below must set every
    // byte, padding too; otherwise the byte comparisons in the tests would depend on leftover
    // memory.
    QImage image(size, format);
    for (int r = 0; r < image.height(); ++r) {
        uchar* const row = image.scanLine(r);
        // Runs to bytesPerLine(), not 3 * width, because rows are aligned to four bytes: a 24-bit
        // row 5 pixels wide has 15 pixel bytes and 1 of padding.
        for (int i = 0; i < image.bytesPerLine(); ++i) {
            // The mask wraps the sum into a byte. With seed 1, row 1 and i = 7 it is 259 + 11 + 1
            // = 271, stored as 15.
            row[i] = static_cast<uchar>((i * 37 + r * 11 + seed) & 0xFF);
        }
    }
    if (format == QImage::Format_RGB32) {
        // Qt reads this format's fourth byte as opaque alpha; keep it so.
        for (int r = 0; r < image.height(); ++r) {
            auto* const row = reinterpret_cast<QRgb*>(image.scanLine(r));
            for (int x = 0; x < image.width(); ++x) {
                row[x] |= 0xFF000000U;
            }
        }
    }
    return image;
}

// Every byte of `image`, row padding included.
QByteArray bytesOf(const QImage& image) {
    // The QByteArray holds its own copy of the bytes, so a snapshot stays as it was if the image
    // is written later. constBits() does not detach, so taking one leaves the cache key alone.
    return {reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()};
}

// What the frame's channel must be: picture * (100 - w) div 100 + copy * w div 100.
int blended(int picture, int copy, int weight) {
    // Weights above 100 count as 100, so 255 gives the copy alone and the first factor never goes
    // negative.
    const int w = std::min(weight, 100);
    // Each product is divided on its own, so both truncate. With picture and copy at 255 and
    // weight 99 the parts are 2 and 252, which makes 254 and not 255. Joining the two divisions
    // would change the expected bytes.
    return picture * (100 - w) / 100 + copy * w / 100;
}

} // namespace

// FadeFrame returns a new image, while BlendBitmaps writes into its first argument. The first test
// checks FadeFrame against blended(), and the second then uses FadeFrame as the reference for
// BlendBitmaps.
class TestSplashFrames : public QObject {
    Q_OBJECT

private slots:
    void fadeFrameLeavesItsInputsAlone_data();
    void fadeFrameLeavesItsInputsAlone();
    void blendInPlaceGivesTheSameFrame_data();
    void blendInPlaceGivesTheSameFrame();
    void scaledToDeviceLeavesThePictureAlone_data();
    void scaledToDeviceLeavesThePictureAlone();
};

void TestSplashFrames::fadeFrameLeavesItsInputsAlone_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QImage::Format>("copyFormat");
    QTest::addColumn<int>("weight");

    // Width 5 leaves one padding byte a row in 24 bits; width 4 fills its 12 bytes exactly and
    // leaves none.
    QTest::newRow("24-bit copy, rows padded, weight 99 (tick 1)")
        << 5 << QImage::Format_BGR888 << 99;
    QTest::newRow("24-bit copy, rows unpadded, weight 63 (tick 37)")
        << 4 << QImage::Format_BGR888 << 63;
    QTest::newRow("32-bit copy as grabbed, weight 99 (tick 1)") << 5 << QImage::Format_RGB32 << 99;
    QTest::newRow("32-bit copy as grabbed, weight 50") << 7 << QImage::Format_RGB32 << 50;
    QTest::newRow("weight 0 (tick 100): the picture") << 5 << QImage::Format_BGR888 << 0;
    QTest::newRow("weight 100: the copy") << 5 << QImage::Format_BGR888 << 100;
    QTest::newRow("weight 255 counts as 100") << 5 << QImage::Format_RGB32 << 255;
}

void TestSplashFrames::fadeFrameLeavesItsInputsAlone() {
    QFETCH(int, width);
    QFETCH(QImage::Format, copyFormat);
    QFETCH(int, weight);

    const QSize size(width, 3);
    QImage picture = varied(size, QImage::Format_BGR888, 1);
    // A ratio other than the default 1.0, so that the check on the frame's ratio proves it was
    // taken from the picture.
    picture.setDevicePixelRatio(2.0);
    const QImage copy = varied(size, copyFormat, 2);
    const QByteArray pictureBefore = bytesOf(picture);
    const QByteArray copyBefore = bytesOf(copy);
    // The key changes when an image is detached or altered, so it also catches a write that puts
    // the same bytes back.
    const qint64 pictureKey = picture.cacheKey();
    const qint64 copyKey = copy.cacheKey();

    const QImage frame = FadeFrame(picture, copy, static_cast<std::uint8_t>(weight));

    // Both inputs as they were: same pixels, same bytes, same format, not even detached.
    QCOMPARE(picture.cacheKey(), pictureKey);
    QCOMPARE(copy.cacheKey(), copyKey);
    QCOMPARE(copy.format(), copyFormat);
    QCOMPARE(bytesOf(picture), pictureBefore);
    QCOMPARE(bytesOf(copy), copyBefore);

    QCOMPARE(frame.size(), size);
    QCOMPARE(frame.format(), QImage::Format_BGR888);
    QCOMPARE(frame.devicePixelRatio(), 2.0);
    QCOMPARE(frame.bytesPerLine(), picture.bytesPerLine());
    // Brings a 32-bit copy to the frame's byte order, so that the same index i means the same
    // channel in all three rows.
    const QImage copy24 = copy.convertToFormat(QImage::Format_BGR888);
    for (int r = 0; r < size.height(); ++r) {
        const uchar* const f = frame.constScanLine(r);
        const uchar* const p = picture.constScanLine(r);
        const uchar* const s = copy24.constScanLine(r);
        // Covers the pixel bytes only. The padding is not blended and is compared separately
        // below; at width 4 that comparison has length 0 and holds trivially.
        for (int i = 0; i < 3 * width; ++i) {
            QCOMPARE(int(f[i]), blended(p[i], s[i], weight));
        }
        // The padding is the picture's.
        QCOMPARE(std::memcmp(f + 3 * width, p + 3 * width, frame.bytesPerLine() - 3 * width), 0);
    }
}

void TestSplashFrames::blendInPlaceGivesTheSameFrame_data() {
    QTest::addColumn<QImage::Format>("copyFormat");
    QTest::addColumn<int>("weight");

    // Both ends of the range, where one image alone counts, and weights between them, where the
    // truncation shows.
    for (const int weight : {0, 1, 37, 99, 100}) {
        QTest::addRow("24-bit copy, weight %d", weight) << QImage::Format_BGR888 << weight;
        QTest::addRow("32-bit copy, weight %d", weight) << QImage::Format_RGB32 << weight;
    }
}

void TestSplashFrames::blendInPlaceGivesTheSameFrame() {
    QFETCH(QImage::Format, copyFormat);
    QFETCH(int, weight);

    // 322 pixels take 966 bytes and the row 968, so two padding bytes a row take part in the
    // comparison.
    const QImage picture = varied(QSize(322, 156), QImage::Format_BGR888, 3);
    const QImage copy = varied(QSize(322, 156), copyFormat, 4);
    const QImage frame = FadeFrame(picture, copy, static_cast<std::uint8_t>(weight));

    // dest and source share their pixels with the const originals until one of them is written to;
    // the blend then works on their own data.
    QImage dest = picture;
    QImage source = copy;
    BlendBitmaps(dest, source, static_cast<std::uint8_t>(weight));
    QCOMPARE(bytesOf(dest), bytesOf(frame));
    // The source is expected to come back as 24-bit even when it went in as 32-bit, so a caller
    // must not count on its format being kept.
    QCOMPARE(source.format(), QImage::Format_BGR888);
}

void TestSplashFrames::scaledToDeviceLeavesThePictureAlone_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    // Even at 1.5 the device size is whole, 483 by 234, so dividing by the ratio gives back
    // exactly 322 by 156.
    QTest::newRow("ratio 1.5") << 1.5;
    QTest::newRow("ratio 2") << 2.0;
}

void TestSplashFrames::scaledToDeviceLeavesThePictureAlone() {
    QFETCH(qreal, ratio);
    const QImage picture = varied(QSize(322, 156), QImage::Format_BGR888, 5);
    const QByteArray before = bytesOf(picture);
    const qint64 key = picture.cacheKey();

    const QImage scaled = ScaledToDevice(picture, ratio);

    QCOMPARE(picture.cacheKey(), key);
    QCOMPARE(bytesOf(picture), before);
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(scaled.deviceIndependentSize().toSize(), QSize(322, 156));
}

DAVI_TEST_MAIN(TestSplashFrames)

#include "tst_splashframes.moc"

// The program's own pictures: read as Qt's readers read them, without loading image plugins,
// and nothing read from bytes that are not of the kind expected or are cut short.
#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>
#include <limits>

namespace {

// A path that cannot be opened gives an empty array, which the readers then turn into a null
// image.
QByteArray resourceBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What Qt's own readers make of the bytes, guessing the format as QPixmap::load does.
QImage qtReading(const QByteArray& bytes, const char* format) {
    // A null format lets the reader guess from the content. The result becomes ARGB32, as do the
    // images compared with it, so that pixels are compared and not storage formats.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The type of the value decides how many bytes are written, so callers must pass the exact width
// of the field. Nothing checks the range: offset plus that size must lie within the array.
template <class T> void put(QByteArray& bytes, qsizetype offset, T value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// A Windows icon with one image of `bits` per pixel: the pixel at (x, y) takes colour index
// (x + 3y) modulo the table's size, and every fifth pixel is transparent.
QByteArray paletteIcon(int bits, int width, int height) {
    const int colours = 1 << bits;
    // Rows are padded to whole groups of 32 bits: 13 pixels of 4 bits are 52 bits, (52 + 31) / 32
    // = 2 groups, so 8 bytes.
    const int colourStride = (width * bits + 31) / 32 * 4;
    // The mask takes one bit per pixel whatever the colour depth: 48 pixels need 6 bytes and are
    // padded to 8.
    const int maskStride = (width + 31) / 32 * 4;
    const int imageSize = 40 + 4 * colours + (colourStride + maskStride) * height;
    // 6 bytes of header and 16 for the single directory entry put the image at 22. Fields that are
    // not written below keep their zero, among them the compression and the number of colours
    // used.
    QByteArray bytes(6 + 16 + imageSize, '\0');
    put<quint16>(bytes, 2, 1);
    put<quint16>(bytes, 4, 1);
    bytes[6] = static_cast<char>(width);
    bytes[7] = static_cast<char>(height);
    put<quint16>(bytes, 6 + 4, 1);
    put<quint16>(bytes, 6 + 6, static_cast<quint16>(bits));
    put<quint32>(bytes, 6 + 8, static_cast<quint32>(imageSize));
    put<quint32>(bytes, 6 + 12, 22);
    const int info = 22;
    put<quint32>(bytes, info, 40);
    put<qint32>(bytes, info + 4, width);
    // An icon's height counts the colour rows and the mask rows together, so 48 is stored as 96.
    put<qint32>(bytes, info + 8, 2 * height);
    put<quint16>(bytes, info + 12, 1);
    put<quint16>(bytes, info + 14, static_cast<quint16>(bits));
    for (int c = 0; c < colours; ++c) {
        const int entry = info + 40 + 4 * c;
        // Blue, green, red, each cut to a byte: for c = 7 the blue is 259 - 256 = 3. As 37 is odd,
        // no two of up to 256 entries share a blue value, so a wrong index shows as a wrong
        // colour.
        bytes[entry] = static_cast<char>(c * 37);
        bytes[entry + 1] = static_cast<char>(255 - c * 11);
        bytes[entry + 2] = static_cast<char>(c * 90);
    }
    const int pixels = info + 40 + 4 * colours;
    const int mask = pixels + colourStride * height;
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up: with 9 rows, y = 0 goes to row 8.
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int index = (x + 3 * y) % colours;
            const int bit = x * bits;
            auto& byte = bytes[pixels + row * colourStride + bit / 8];
            // The leftmost pixel takes the highest bits. With 4 bits, x = 0 is shifted by 4 and x
            // = 1 by 0. The OR relies on the array starting as zeros.
            byte = static_cast<char>(byte | (index << (8 - bits - bit % 8)));
            if ((x + y * width) % 5 == 0) {
                auto& maskByte = bytes[mask + row * maskStride + x / 8];
                // A set mask bit makes the pixel transparent, again with the highest bit for the
                // leftmost pixel.
                maskByte = static_cast<char>(maskByte | (0x80 >> (x % 8)));
            }
        }
    }
    return bytes;
}

// The splash picture stored top-down: a negative height and the rows in reading order.
QByteArray topDown(const QByteArray& bitmap) {
    QByteArray bytes = bitmap;
    const auto offset = qFromLittleEndian<quint32>(bitmap.data() + 10);
    const auto width = qFromLittleEndian<qint32>(bitmap.data() + 18);
    const auto height = qFromLittleEndian<qint32>(bitmap.data() + 22);
    // Three bytes per pixel, rounded up to a multiple of four: a width of 322 takes 966 bytes and
    // is padded to 968.
    const int stride = (width * 3 + 3) / 4 * 4;
    put<qint32>(bytes, 22, -height);
    for (int r = 0; r < height; ++r) {
        // Rows are read from the untouched original, since half of those in the copy would already
        // be overwritten. Old and new pieces have the same length, so nothing after them shifts.
        bytes.replace(offset + r * stride, stride,
                      bitmap.mid(offset + (height - 1 - r) * stride, stride));
    }
    return bytes;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void storedPicturesAsQtReadsThem_data();
    void storedPicturesAsQtReadsThem();
    void readWithoutImagePlugins();
    void bitmaps_data();
    void bitmaps();
    void icons_data();
    void icons();
};

void TestPictures::storedPicturesAsQtReadsThem_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // the pixmap's format, when it matters

    QTest::newRow("splash bitmap keeps its 24-bit rows")
        << ":/stored/splash/Splash.bmp" << int(QImage::Format_BGR888);
    QTest::newRow("program icon") << ":/stored/icon/DaviDiriz.ico" << -1;
    QTest::newRow("calculator picture") << ":/buttons/calculator.xpm" << -1;
    QTest::newRow("help picture") << ":/buttons/help.xpm" << -1;
    QTest::newRow("close picture") << ":/buttons/close.xpm" << -1;
}

void TestPictures::storedPicturesAsQtReadsThem() {
    QFETCH(QString, path);
    QFETCH(int, format);
    const QImage read = StoredPicture(path.toUtf8().constData()).toImage();
    // Checked before the comparison, because two null images compare equal and a missing picture
    // would otherwise pass.
    QVERIFY(!read.isNull());
    if (format >= 0) {
        QCOMPARE(read.format(), QImage::Format(format));
    }
    QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), qtReading(resourceBytes(path), nullptr));
}

void TestPictures::readWithoutImagePlugins() {
#ifdef Q_OS_LINUX
    // A fresh process, since Qt's readers above load every plugin to guess a format.
    for (const char* path : {":/stored/splash/Splash.bmp", ":/stored/icon/DaviDiriz.ico",
                             ":/buttons/calculator.xpm"}) {
        // The pictures are read before the mappings are listed, so that a plugin loaded on the way
        // would be in the list.
        QVERIFY(!StoredPicture(path).isNull());
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // The other tests of this class make Qt load its plugins, so the absence of plugins can only
    // be judged in a process started for this test alone.
    if (qEnvironmentVariableIsSet("DAVI_PICTURES_FRESH_PROCESS")) {
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
    } else {
        QSKIP("run as a process of its own (see CMakeLists.txt)");
    }
#else
    QSKIP("reads the process's mappings from /proc");
#endif
}

void TestPictures::bitmaps_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    const QByteArray splash = resourceBytes(QStringLiteral(":/stored/splash/Splash.bmp"));
    QTest::newRow("bottom-up, as stored") << splash << true;
    QTest::newRow("top-down") << topDown(splash) << true;

    // Copies the good picture and overwrites one field; the shared original stays whole for the
    // next row.
    const auto changed = [&splash](qsizetype offset, auto value) {
        QByteArray bytes = splash;
        put(bytes, offset, value);
        return bytes;
    };
    QTest::newRow("cut short by one byte") << splash.first(splash.size() - 1) << false;
    // 54 bytes are the file header of 14 and the picture header of 40, with no pixel behind them.
    QTest::newRow("header only") << splash.first(54) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Filled up to 66 bytes, longer than the headers, so that shortness alone is no reason to
    // refuse it.
    QTest::newRow("not a bitmap") << QByteArray("GIF89a").append(60, '\0') << false;
    QTest::newRow("32 bits per pixel") << changed(28, quint16{32}) << false;
    QTest::newRow("run-length packed") << changed(30, quint32{1}) << false;
    QTest::newRow("no width") << changed(18, qint32{0}) << false;
    QTest::newRow("negative width") << changed(18, qint32{-322}) << false;
    QTest::newRow("no height") << changed(22, qint32{0}) << false;
    // The negation a top-down picture needs would overflow here: 2147483648 does not fit in 32
    // signed bits.
    QTest::newRow("height that has no opposite")
        << changed(22, std::numeric_limits<qint32>::min()) << false;
    QTest::newRow("rows past the end") << changed(22, qint32{157}) << false;
    // This offset is 16 below 2 to the power of 32, so a sum kept in 32 bits would wrap round to a
    // small number that seems to fit.
    QTest::newRow("pixels past the end") << changed(10, quint32{0xFFFFFFF0}) << false;
    // Three bytes per pixel times this width overflows 32 bits.
    QTest::newRow("huge width") << changed(18, std::numeric_limits<qint32>::max()) << false;
}

void TestPictures::bitmaps() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QImage image = ReadPlainBitmap(bytes);
    QCOMPARE(!image.isNull(), readable);
    if (readable) {
        QCOMPARE(image.format(), QImage::Format_BGR888);
        // Only the accepted rows are compared: Qt's reader may take pictures that this one refuses
        // on purpose.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), qtReading(bytes, "BMP"));
    }
}

void TestPictures::icons_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    QTest::newRow("program icon, 4 bits")
        << resourceBytes(QStringLiteral(":/stored/icon/DaviDiriz.ico")) << true;
    // The sizes leave rows partly filled: 17 pixels of one bit end in a third byte, and 13 of four
    // bits end in half a byte.
    QTest::newRow("1 bit, 17 wide") << paletteIcon(1, 17, 9) << true;
    QTest::newRow("4 bits, 13 wide") << paletteIcon(4, 13, 5) << true;
    QTest::newRow("8 bits, 48 wide") << paletteIcon(8, 48, 48) << true;

    // 22 + 40 + 64 bytes of colours + (16 + 4) * 32 bytes of rows: 766 bytes in all.
    const QByteArray icon = paletteIcon(4, 32, 32);
    const auto changed = [&icon](qsizetype offset, auto value) {
        QByteArray bytes = icon;
        put(bytes, offset, value);
        return bytes;
    };
    QTest::newRow("cut short by one byte") << icon.first(icon.size() - 1) << false;
    QTest::newRow("directory only") << icon.first(22) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("a cursor file") << changed(2, quint16{2}) << false;
    QTest::newRow("no images") << changed(4, quint16{0}) << false;
    QTest::newRow("image past the end") << changed(18, quint32{0x7FFFFFFF}) << false;
    // Written low byte first, this gives 89 50 4E 47, the opening bytes of a PNG file, at the
    // place where the image header would begin.
    QTest::newRow("a PNG image") << changed(22, quint32{0x474E5089}) << false;
    QTest::newRow("24 bits per pixel") << changed(22 + 14, quint16{24}) << false;
    QTest::newRow("packed pixels") << changed(22 + 16, quint32{2}) << false;
    // The doubled height was 64; 63 cannot be split into equal colour and mask halves.
    QTest::newRow("odd doubled height") << changed(22 + 8, qint32{63}) << false;
    QTest::newRow("no width") << changed(22 + 4, qint32{0}) << false;
    QTest::newRow("wider than an icon") << changed(22 + 4, qint32{100000}) << false;
    // Four bits can number 16 colours, so a table of 17 has to be refused.
    QTest::newRow("more colours than the bits hold") << changed(22 + 32, quint32{17}) << false;
}

void TestPictures::icons() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QImage image = ReadPaletteIcon(bytes);
    QCOMPARE(!image.isNull(), readable);
    if (readable) {
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), qtReading(bytes, "ICO"));
    }
}

QTEST_MAIN(TestPictures)

#include "tst_pictures.moc"

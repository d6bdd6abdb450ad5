// The program's own pictures, read from its resources without the general image loading.
#include "pictures.h"

#include "platformlog.h"

#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Little-endian fields of a byte run whose size the caller has checked.
template <class T> T field(QByteArrayView bytes, qsizetype offset) {
    // The value is copied out of the bytes, so an offset such as 10 or 18 need not be aligned for
    // T.
    return qFromLittleEndian<T>(bytes.data() + offset);
}

// Bitmap rows are padded to four bytes.
qsizetype rowStride(qsizetype width, int bitsPerPixel) {
    // Bits are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes, the last one padding.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

QImage ReadPlainBitmap(QByteArrayView bytes) {
    constexpr qsizetype headerSize = 54; // file header and BITMAPINFOHEADER
    // The size is tested first, since the fixed fields read below reach up to byte 34.
    if (bytes.size() < headerSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return {};
    }
    const auto offset = field<quint32>(bytes, 10);
    const auto width = field<qint32>(bytes, 18);
    const auto height = field<qint32>(bytes, 22);
    // A header longer than 40 bytes passes, because the rows are found through `offset` and not by
    // the header's length. The smallest qint32 is refused since std::abs has no int result for it.
    if (field<quint32>(bytes, 14) < 40 || field<quint16>(bytes, 26) != 1 ||
        field<quint16>(bytes, 28) != 24 || field<quint32>(bytes, 30) != 0 || width <= 0 ||
        height == 0 || height == std::numeric_limits<qint32>::min()) {
        return {};
    }
    const qsizetype rows = std::abs(height);
    const qsizetype stride = rowStride(width, 24);
    // The offset is compared first so that the subtraction cannot go below zero, and dividing
    // avoids a product of rows and stride that could overflow. Two rows of stride 16 at offset 54
    // need 86 bytes: with 85, 31 / 16 gives 1 and the picture is refused.
    if (offset > static_cast<quint64>(bytes.size()) || (bytes.size() - offset) / stride < rows) {
        return {};
    }
    QImage image(width, static_cast<int>(rows), QImage::Format_BGR888);
    if (image.isNull()) {
        return {};
    }
    for (qsizetype r = 0; r < rows; ++r) {
        // A positive height stores the bottom row first.
        const qsizetype stored = height > 0 ? rows - 1 - r : r;
        // Source and target advance by their own row lengths, and the padding is left out of the
        // copy.
        std::memcpy(image.bits() + r * image.bytesPerLine(),
                    bytes.data() + offset + stored * stride, static_cast<std::size_t>(width) * 3);
    }
    return image;
}

// Follows the first directory entry to its image, which holds a header, a colour table, the colour
// rows and the one-bit mask rows, in that order.
QImage ReadPaletteIcon(QByteArrayView bytes) {
    constexpr qsizetype directorySize = 6 + 16; // the directory and its first entry
    if (bytes.size() < directorySize || field<quint16>(bytes, 0) != 0 ||
        field<quint16>(bytes, 2) != 1 || field<quint16>(bytes, 4) == 0) {
        return {};
    }
    const auto offset = field<quint32>(bytes, 6 + 12);
    constexpr qsizetype infoSize = 40;
    if (offset > static_cast<quint64>(bytes.size()) || bytes.size() - offset < infoSize) {
        return {};
    }
    // Offsets from here on count from the start of the image, not of the file.
    const QByteArrayView image = bytes.sliced(offset);
    const auto width = field<qint32>(image, 4);
    const auto doubledHeight = field<qint32>(image, 8); // the colours, then the mask
    const auto bits = field<quint16>(image, 14);
    const auto used = field<quint32>(image, 32);
    if (field<quint32>(image, 0) != infoSize || field<quint16>(image, 12) != 1 ||
        (bits != 1 && bits != 4 && bits != 8) || field<quint32>(image, 16) != 0 || width <= 0 ||
        width > 256 || doubledHeight <= 0 || doubledHeight > 512 || doubledHeight % 2 != 0) {
        return {};
    }
    // A count of 0 stands for the full table, 16 colours at 4 bits. A larger table than the index
    // can address is refused.
    const qsizetype colours = used != 0 ? qsizetype{used} : qsizetype{1} << bits;
    if (colours > (qsizetype{1} << bits)) {
        return {};
    }
    const qsizetype height = doubledHeight / 2;
    const qsizetype colourStride = rowStride(width, bits);
    const qsizetype maskStride = rowStride(width, 1);
    const qsizetype table = infoSize;
    // For 32 x 32 at 4 bits with a full table: pixels at 40 + 64 = 104, mask at 104 + 16 * 32 =
    // 616, end at 616 + 4 * 32 = 744 bytes.
    const qsizetype pixels = table + 4 * colours;
    const qsizetype mask = pixels + colourStride * height;
    if (image.size() < mask + maskStride * height) {
        return {};
    }
    QImage result(width, static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        return {};
    }
    for (qsizetype y = 0; y < height; ++y) {
        const qsizetype stored = height - 1 - y; // bottom row first
        const auto* const colourRow =
            reinterpret_cast<const uchar*>(image.data() + pixels + stored * colourStride);
        const auto* const maskRow =
            reinterpret_cast<const uchar*>(image.data() + mask + stored * maskStride);
        auto* const line = reinterpret_cast<QRgb*>(result.scanLine(static_cast<int>(y)));
        for (qsizetype x = 0; x < width; ++x) {
            const qsizetype bit = x * bits;
            // The leftmost pixel sits in the high bits. At 4 bits, x = 3 gives bit 12: byte 1,
            // shift 0, the low half. As 1, 4 and 8 divide 8, an index does not straddle two bytes.
            const unsigned index =
                (colourRow[bit / 8] >> (8 - bits - bit % 8)) & ((1U << bits) - 1U);
            const bool transparent = ((maskRow[x / 8] >> (7 - x % 8)) & 1U) != 0;
            // A table may be shorter than the index range; an index beyond it becomes transparent
            // instead of reading pixel data as a colour.
            if (transparent || index >= colours) {
                line[x] = 0;
                continue;
            }
            const auto* const entry =
                reinterpret_cast<const uchar*>(image.data() + table + 4 * qsizetype{index});
            // qRgb gives full opacity, where premultiplied and plain colour values are the same.
            line[x] = qRgb(entry[2], entry[1], entry[0]); // stored blue, green, red
        }
    }
    return result;
}

QPixmap StoredPicture(const char* path) {
    const QString name = QString::fromUtf8(path);
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    const QResource resource(name);
    // Compressed resource data is not the file's own bytes, so it goes to Qt's reader, as does a
    // picture that the two functions above refuse.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        const QByteArrayView bytes(resource.data(), resource.size());
        if (format == "bmp") {
            QImage image = ReadPlainBitmap(bytes);
            if (!image.isNull()) {
                return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
            }
        } else if (format == "ico") {
            QImage image = ReadPaletteIcon(bytes);
            if (!image.isNull()) {
                return QPixmap::fromImage(std::move(image));
            }
        }
    }
    qCDebug(lcPlatform) << "picture" << name << "not stored as the program writes it; Qt reads it";
    QImageReader reader(name, format);
    // With detection off, the name's ending decides: content of another format is not recognised
    // and the read fails.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCDebug(lcPlatform) << "picture" << name << "unreadable:" << reader.errorString();
    }
    return QPixmap::fromImage(image);
}

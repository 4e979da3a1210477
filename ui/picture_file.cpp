#include "picture_file.h"

#include "fatal_error.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QStringList>
#include <QtEndian>

#include <cstring>

namespace WindowKit {

namespace {

// A picture compiled in as its pixels (see assets/store_pixels.cpp): a 16-byte header, "ZPX1",
// width, height and QImage::Format as 32-bit little-endian numbers, then the rows.
constexpr qsizetype StoredHeader = 16;

QImage readStoredPixels(const QString &path, QString *problem)
{
    const QResource resource(path);
    const auto fail = [problem](const char *why) {
        *problem = QLatin1String(why);
        return QImage();
    };
    if (!resource.isValid())
        return fail("no such picture");
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return fail("the picture is compressed");
    const uchar *data = resource.data();
    const qint64 size = resource.size();
    if (size < StoredHeader || std::memcmp(data, "ZPX1", 4) != 0)
        return fail("not a picture's pixels");
    const auto width = qFromLittleEndian<quint32>(data + 4);
    const auto height = qFromLittleEndian<quint32>(data + 8);
    const auto format = QImage::Format(qFromLittleEndian<quint32>(data + 12));
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats || width == 0 || height == 0
        || width > 65536 || height > 65536)
        return fail("a damaged header");
    // Each row padded to 4 bytes, as QImage lays its rows out.
    const qint64 bytesPerLine = ((qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) >> 5) << 2;
    if (size != StoredHeader + bytesPerLine * height)
        return fail("the picture is cut short");
    const uchar *pixels = data + StoredHeader;
    // The rows are used where they lie in the program's read-only data, neither decoded nor
    // copied; QImage asks for them aligned to 4 bytes, and copies them where they are not.
    QImage image(pixels, int(width), int(height), qsizetype(bytesPerLine), format);
    if (quintptr(pixels) % 4 != 0)
        return image.copy();
    return image;
}

// What the picture decoder warned about during one read; null when no read is under way.
QStringList *decodeWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void noteDecodeWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (decodeWarnings && type == QtWarningMsg)
        decodeWarnings->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Whether the bytes end as a whole file of their format does: a JPEG with its end-of-image
// marker (FF D9), a PNG with its IEND chunk. The decoders draw or keep what they could not
// read of a file cut short, and only warn, if at all.
bool endsWhole(const QByteArray &format, const QByteArray &bytes)
{
    if (format == "jpg" || format == "jpeg")
        return bytes.endsWith(QByteArray("\xFF\xD9", 2));
    if (format == "png")
        return bytes.endsWith(QByteArray("IEND\xAE\x42\x60\x82", 8));
    return true;
}

} // namespace

QImage readPicture(const QString &path, QString *problem)
{
    if (path.endsWith(QLatin1String(".pixels")))
        return readStoredPixels(path, problem);

    // The file is read once, whole (a picture is tens or hundreds of kilobytes), and checked
    // and decoded from memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.exists() ? file.errorString() : QStringLiteral("file not found");
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *problem = file.errorString();
        return {};
    }
    file.close();

    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!endsWhole(format, bytes)) {
        *problem = QStringLiteral("the file is cut short");
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // With the format named and detection off, the reader for it is used at once; otherwise
    // every image format plugin would be loaded and asked first.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    QStringList warnings;
    decodeWarnings = &warnings;
    previousHandler = qInstallMessageHandler(noteDecodeWarning);
    QImage image = reader.read();
    qInstallMessageHandler(previousHandler);
    decodeWarnings = nullptr;
    if (image.isNull()) {
        *problem = reader.errorString();
        return {};
    }
    // The JPEG decoder draws what it could not decode grey and only warns: a damaged picture
    // would be shown as if it were whole. The decoder filled warnings through
    // noteDecodeWarning, which cppcheck does not follow.
    // cppcheck-suppress knownConditionTrueFalse
    if (!warnings.isEmpty()) {
        *problem = warnings.join(QStringLiteral("; "));
        return {};
    }
    return image;
}

QImage loadPicture(const QString &path)
{
    QString problem;
    QImage image = readPicture(path, &problem);
    if (image.isNull()) {
        // The program's own pictures are compiled in; the only picture files it reads from
        // the disk are the card pictures beside it.
        const bool card = !path.startsWith(QLatin1Char(':'));
        fatalError(QStringLiteral("Cannot load the %1 %2: %3.")
                       .arg(card ? QStringLiteral("card picture") : QStringLiteral("picture"),
                            QDir::toNativeSeparators(path), problem));
    }
    return image;
}

} // namespace WindowKit

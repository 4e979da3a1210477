#include "design_picture.h"

#include "fatal_error.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <cstring>
#include <utility>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace WindowKit {

namespace {

// A picture compiled in as its pixels (see assets/store_pixels.cpp): a 16-byte header, "ZPX1",
// width, height and QImage::Format as 32-bit little-endian numbers, then the rows.
constexpr qsizetype StoredHeader = 16;

QImage readStoredPixels(const QString &path, QString *problem)
{
    const QResource resource(path);
    const auto fail = [problem](const char *why) {
        if (problem)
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

} // namespace

QImage readPictureByName(const QString &path, QString *problem)
{
    if (path.endsWith(QLatin1String(".pixels")))
        return readStoredPixels(path, problem);
    // With the format named and detection off, the reader for it is used at once; otherwise
    // every image format plugin would be loaded and asked first.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() && problem)
        *problem = reader.errorString();
    return image;
}

QPixmap loadDesignPicture(const QString &resourcePath)
{
    QString problem;
    QImage image = readPictureByName(resourcePath, &problem);
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the picture %1: %2.").arg(resourcePath, problem));
    return QPixmap::fromImage(std::move(image));
}

void releaseDesignPicture(const QString &resourcePath)
{
#if defined(Q_OS_LINUX)
    // The picture's bytes are part of the executable's read-only data, mapped from its file:
    // once touched they stay resident for the life of the process. Dropping the whole pages
    // inside them is safe whoever reads them next, as the kernel refills dropped pages from
    // the file.
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    const uchar *data = resource.data();
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = quintptr(data);
    const quintptr first = (begin + page - 1) & ~(page - 1);
    const quintptr end = (begin + quintptr(resource.size())) & ~(page - 1);
    if (end > first)
        madvise(const_cast<uchar *>(data) + (first - begin), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(resourcePath);
#endif
}

QIcon designIcon()
{
    // Every size is converted for the window system whenever a window is made; the desktop
    // draws its larger icons from the installed icon theme.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addPixmap(loadDesignPicture(QStringLiteral(":/zelvara/icon_%1.pixels").arg(size)));
    return icon;
}

} // namespace WindowKit

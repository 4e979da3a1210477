// Stores design pictures as the pixels the program shows them with, so that the program
// reads them without decoding anything:
//     store_pixels <design folder> <output folder> <picture.png>…
// writes <output folder>/<picture>.pixels for each picture, the folders of its name kept.
// Runs at build time on the offscreen platform; needs nothing but Qt GUI.
//
// A .pixels file holds a 16-byte header, "ZPX1" then the width, the height and the
// QImage::Format as 32-bit little-endian numbers, then the rows of the picture as QImage lays
// them out (each row padded to 4 bytes). The pixels are those of the pixmap Qt makes of the
// decoded picture (premultiplied alpha where the picture has transparent pixels, opaque 32-bit
// otherwise), taken from that pixmap itself: shown, they are the same pixels as the picture
// decoded when the program starts.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>
#include <QtEndian>

#include <cstdio>

namespace {

QByteArray littleEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

bool store(const QString &source, const QString &target)
{
    QImageReader reader(source, QFileInfo(source).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        std::fprintf(stderr, "store_pixels: cannot read %s: %s\n", qPrintable(source),
                     qPrintable(reader.errorString()));
        return false;
    }
    const QImage shown = QPixmap::fromImage(decoded).toImage();
    QByteArray bytes = QByteArrayLiteral("ZPX1") + littleEndian(quint32(shown.width()))
                       + littleEndian(quint32(shown.height())) + littleEndian(quint32(shown.format()));
    bytes.append(reinterpret_cast<const char *>(shown.constBits()), shown.sizeInBytes());
    if (!QDir().mkpath(QFileInfo(target).path())) {
        std::fprintf(stderr, "store_pixels: cannot make the folder of %s\n", qPrintable(target));
        return false;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "store_pixels: cannot write %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: store_pixels <design folder> <output folder> <picture.png>...\n");
        return 2;
    }
    const QDir design(args.at(1));
    const QDir output(args.at(2));
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString &name = args.at(i);
        const QString stored = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".pixels");
        if (!store(design.filePath(name), output.filePath(stored)))
            return 1;
    }
    return 0;
}

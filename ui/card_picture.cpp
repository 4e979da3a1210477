#include "card_picture.h"

#include "fatal_error.h"
#include "design_picture.h"
#include "double_density.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

namespace WindowKit {

namespace {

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

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3));
}

// A JPEG file ends with its end-of-image marker, FF D9; one cut short does not.
bool endsWithJpegEnd(const QByteArray &bytes)
{
    return bytes.endsWith(QByteArray("\xFF\xD9", 2));
}

} // namespace

QImage readWholePicture(const QString &path, QString *problem)
{
    // The file is read once, whole (a card picture is tens of kilobytes), and checked and
    // decoded from memory.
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

    // The JPEG decoder draws what it could not decode grey and only warns: a damaged
    // picture would be shown as if it were the card.
    const bool jpeg = isJpeg(bytes);
    if (jpeg && !endsWithJpegEnd(bytes)) {
        *problem = QStringLiteral("the file is cut short");
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A JPEG goes straight to its decoder: with the format named and detection off, no other
    // image format plugin is loaded and asked first.
    if (jpeg) {
        reader.setFormat("jpeg");
        reader.setAutoDetectImageFormat(false);
    }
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
    // The decoder filled warnings through noteDecodeWarning, which cppcheck does not follow.
    // cppcheck-suppress knownConditionTrueFalse
    if (!warnings.isEmpty()) {
        *problem = warnings.join(QStringLiteral("; "));
        return {};
    }
    return image;
}

QPixmap loadCardPicture(const QString &path)
{
    QString problem;
    const QImage image = readWholePicture(path, &problem);
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the card picture %1: %2.").arg(QDir::toNativeSeparators(path), problem));
    return QPixmap::fromImage(image);
}

QLabel *addCardPicture(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(label, loadDesignPicture(QStringLiteral(":/zelvara/card_back.pixels")),
                QStringLiteral(":/zelvara/card_back@2x.png"));
    label->setAccessibleName(QStringLiteral("Card back"));
    return label;
}

void showCardPicture(QLabel *label, CardValue card, const QString &path)
{
    showPicture(label, loadCardPicture(path), doubleDensityPath(path));
    label->setAccessibleName(CardCatalogue::spokenName(card));
}

} // namespace WindowKit

#include "card_picture.h"

#include "checked.h"
#include "window_style.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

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

// A JPEG file ends with its end-of-image marker, FF D9; one cut short does not.
bool endsWithJpegEnd(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 2 || !file.seek(file.size() - 2))
        return false;
    return file.read(2) == QByteArray("\xFF\xD9", 2);
}

} // namespace

QImage readWholePicture(const QString &path, QString *problem)
{
    // The JPEG decoder draws what it could not decode grey and only warns: a damaged
    // picture would be shown as if it were the card.
    QImageReader reader(path);
    if (reader.format() == "jpeg" && !endsWithJpegEnd(path)) {
        *problem = QStringLiteral("the file is cut short");
        return {};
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
    WindowStyle::showPicture(label, QPixmap(QStringLiteral(":/zelvara/card_back.png")),
                             QStringLiteral(":/zelvara/card_back@2x.png"));
    label->setAccessibleName(QStringLiteral("Card back"));
    return label;
}

void showCardPicture(QLabel *label, CardValue card, const QString &path)
{
    WindowStyle::showPicture(label, loadCardPicture(path), WindowStyle::doubleDensityPath(path));
    label->setAccessibleName(CardCatalogue::spokenName(card));
}

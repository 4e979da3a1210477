#include "card_picture.h"

#include "checked.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

QPixmap loadCardPicture(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the card picture %1: %2.")
                       .arg(QDir::toNativeSeparators(path), reader.errorString()));
    return QPixmap::fromImage(image);
}

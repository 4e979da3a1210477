#include "card_picture.h"

#include "checked.h"
#include "window_style.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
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

/*
 * Makes and fills card picture areas: a new label starts on the compiled-in card back, and
 * showCardPicture later swaps in a card's file picture, scaled for the window's layout and screen,
 * and its spoken name.
 */
#include "card_picture.h"

#include "design_picture.h"
#include "double_density.h"
#include "picture_file.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace WindowKit {

QPixmap loadCardPicture(const QString &path)
{
    return QPixmap::fromImage(loadPicture(path));
}

QLabel *addCardPicture(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scale comes from the label's window, so it must be parented to an already fitted window.
    showPicture(label, loadDesignPicture(QStringLiteral(":/zelvara/card_back.pixels")),
                QStringLiteral(":/zelvara/card_back@2x.png"));
    label->setAccessibleName(QStringLiteral("Card back"));
    return label;
}

void showCardPicture(QLabel *label, CardValue card, const QString &path)
{
    showPicture(label, loadCardPicture(path), doubleDensityPath(path));
    // Replaces "Card back" so screen readers say the card now shown.
    label->setAccessibleName(CardCatalogue::spokenName(card));
}

} // namespace WindowKit

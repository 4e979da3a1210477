#ifndef ZELVARA_CARD_PICTURE_H
#define ZELVARA_CARD_PICTURE_H

#include "card_catalogue.h"

class QLabel;
class QPixmap;
class QRect;
class QString;
class QWidget;

namespace WindowKit {

/// Loads a card picture from its file; a missing, unreadable or damaged file stops the program
/// with an error that names the file.
QPixmap loadCardPicture(const QString &path);

/// A picture area at a rectangle in pixels that shows the card back from its top left, at
/// its own size in the window's layout scale.
QLabel *addCardPicture(QWidget *parent, const char *name, const QRect &geometry);

/// Shows a card's picture, loaded from its file (or, on a dense screen, from its
/// double-density file beside it when there is one, read and checked the same way), and names
/// the card for screen readers.
void showCardPicture(QLabel *label, CardValue card, const QString &path);

} // namespace WindowKit

#endif

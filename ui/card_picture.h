#ifndef ZELVARA_CARD_PICTURE_H
#define ZELVARA_CARD_PICTURE_H

class QPixmap;
class QString;

/// Loads a card picture from its file; a missing or unreadable file stops the program
/// with an error that names the file.
QPixmap loadCardPicture(const QString &path);

#endif

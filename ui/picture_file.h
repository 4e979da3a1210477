#ifndef ZELVARA_PICTURE_FILE_H
#define ZELVARA_PICTURE_FILE_H

class QImage;
class QString;

namespace WindowKit {

/// Reads a picture whole, the one way every picture of the program is read: a card picture
/// file, its double-density file, or a picture compiled into the program (":/zelvara/…").
/// A file is decoded by the format its name ends in, and by no other: no image format plugin
/// is loaded or asked for another format. A compiled-in picture stored as its pixels
/// (":/zelvara/….pixels", made at build time from the design's PNG) is not decoded at all:
/// the image shares the program's read-only data. A missing, unreadable or damaged picture
/// (a file cut short, one the decoder warns about) gives a null image and @p problem says
/// what is wrong.
QImage readPicture(const QString &path, QString *problem);

/// Reads a picture as readPicture() does; one that cannot be read stops the program with an
/// error that names it.
QImage loadPicture(const QString &path);

} // namespace WindowKit

#endif

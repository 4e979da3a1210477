#ifndef ZELVARA_DESIGN_PICTURE_H
#define ZELVARA_DESIGN_PICTURE_H

class QIcon;
class QPixmap;
class QString;

namespace WindowKit {

/// Reads a picture compiled into the program (":/zelvara/…") as every picture is read
/// (loadPicture()). The picture is not kept in Qt's pixmap cache: it lives as long as the
/// widgets that show it. A picture that cannot be read stops the program with an error that
/// names it.
QPixmap loadDesignPicture(const QString &resourcePath);

/// Gives back to the system the memory that a compiled-in picture's bytes take once read,
/// for a picture that is not about to be shown again (on Linux; elsewhere nothing is done).
/// Reading it again later reads it from the program's file as the first time.
void releaseDesignPicture(const QString &resourcePath);

/// The program's icon for its windows, at the sizes a desktop shows a window's icon
/// (16 to 128 pixels), each read from its stored pixels as loadDesignPicture reads.
QIcon designIcon();

} // namespace WindowKit

#endif

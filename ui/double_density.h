#ifndef ZELVARA_DOUBLE_DENSITY_H
#define ZELVARA_DOUBLE_DENSITY_H

#include <QtGlobal>

class QLabel;
class QPixmap;
class QString;

namespace WindowKit {

/// Where the double-density version of a picture file is: "x/ace_of_hearts.jpg" gives
/// "x/ace_of_hearts@2x.jpg".
QString doubleDensityPath(const QString &path);

/// A picture as it is drawn on a screen: its own size times the layout scale in logical
/// pixels, smoothly scaled to exactly the device pixels it covers at the given device pixel
/// ratio, from the double-density file when there are more device pixels than picture
/// pixels and that file exists; a double-density file that cannot be read whole stops the
/// program, as the picture's own file would (loadPicture()). At scale 1 and ratio 1 it is the
/// picture itself.
QPixmap pictureForScreen(const QPixmap &picture, const QString &doublePath, qreal scale, qreal ratio);

/// Shows a picture in a picture area, as pictureForScreen() draws it for the layout scale of
/// the area's window and for its screen.
void showPicture(QLabel *label, const QPixmap &picture, const QString &doublePath);

} // namespace WindowKit

#endif

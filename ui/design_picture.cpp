#include "design_picture.h"

#include "checked.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <utility>

QPixmap loadDesignPicture(const QString &resourcePath)
{
    // With the format named and detection off, Qt's built-in reader for it is used at once;
    // otherwise every image format plugin would be loaded and asked first.
    QImageReader reader(resourcePath, QFileInfo(resourcePath).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        fatalError(QStringLiteral("Cannot load the picture %1: %2.").arg(resourcePath, reader.errorString()));
    return QPixmap::fromImage(std::move(image));
}

QIcon designIcon()
{
    // Every size is converted for the window system whenever a window is made; the desktop
    // draws its larger icons from the installed icon theme.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addPixmap(loadDesignPicture(QStringLiteral(":/zelvara/icon_%1.png").arg(size)));
    return icon;
}

#include "double_density.h"

#include "layout_scale.h"
#include "picture_file.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace WindowKit {

QString doubleDensityPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QPixmap pictureForScreen(const QPixmap &picture, const QString &doublePath, qreal scale, qreal ratio)
{
    // The picture covers its own size times the layout scale in logical pixels, and that
    // times the device pixel ratio in device pixels: drawn there one to one, it is sharp.
    const qreal density = scale * ratio;
    if (density == 1.0 || picture.isNull())
        return picture;
    const QSize device(qRound(picture.width() * density), qRound(picture.height() * density));
    QImage source;
    // Beyond one device pixel to a picture pixel, the double-density picture has the detail.
    // It is read and checked as the picture itself was: a damaged one stops the program
    // rather than show a card drawn grey where its file was cut short.
    if (density > 1.0 && !doublePath.isEmpty() && QFile::exists(doublePath))
        source = loadPicture(doublePath);
    if (source.isNull())
        source = picture.toImage();
    if (source.size() != device)
        source = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap shown = QPixmap::fromImage(source);
    shown.setDevicePixelRatio(ratio);
    return shown;
}

void showPicture(QLabel *label, const QPixmap &picture, const QString &doublePath)
{
    label->setPixmap(
        pictureForScreen(picture, doublePath, LayoutScale::of(label).factor(), label->devicePixelRatioF()));
}

} // namespace WindowKit

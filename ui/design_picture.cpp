#include "design_picture.h"

#include "picture_file.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace WindowKit {

QPixmap loadDesignPicture(const QString &resourcePath)
{
    return QPixmap::fromImage(loadPicture(resourcePath));
}

void releaseDesignPicture(const QString &resourcePath)
{
#if defined(Q_OS_LINUX)
    // The picture's bytes are part of the executable's read-only data, mapped from its file:
    // once touched they stay resident for the life of the process. Dropping the whole pages
    // inside them is safe whoever reads them next, as the kernel refills dropped pages from
    // the file.
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    const uchar *data = resource.data();
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = quintptr(data);
    const quintptr first = (begin + page - 1) & ~(page - 1);
    const quintptr end = (begin + quintptr(resource.size())) & ~(page - 1);
    if (end > first)
        madvise(const_cast<uchar *>(data) + (first - begin), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(resourcePath);
#endif
}

QIcon designIcon()
{
    // Every size is converted for the window system whenever a window is made; the desktop
    // draws its larger icons from the installed icon theme.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addPixmap(loadDesignPicture(QStringLiteral(":/zelvara/icon_%1.pixels").arg(size)));
    return icon;
}

} // namespace WindowKit

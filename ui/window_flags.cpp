#include "window_flags.h"

#include "design_picture.h"

#include <QIcon>
#include <QSize>
#include <QWidget>

namespace WindowStyle {

void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (clientSize.isValid())
        window->setFixedSize(clientSize);
    if (withIcon)
        window->setWindowIcon(designIcon());
}

} // namespace WindowStyle

#ifndef ZELVARA_WINDOW_FLAGS_H
#define ZELVARA_WINDOW_FLAGS_H

class QSize;
class QWidget;

namespace WindowStyle {

/// Fixed border, close box only, the program's icon and, when valid, a fixed client size in pixels.
void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon = true);

} // namespace WindowStyle

#endif

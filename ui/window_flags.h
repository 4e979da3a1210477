#ifndef ZELVARA_WINDOW_FLAGS_H
#define ZELVARA_WINDOW_FLAGS_H

#include <Qt>

class QSize;
class QWidget;

namespace WindowKit {

/// Fixed border, close box only, the program's icon and, when valid, a fixed client size in
/// pixels; a window (Qt::Window) or a dialog (Qt::Dialog).
void setFixedWindow(QWidget *window, const QSize &clientSize, Qt::WindowType type = Qt::Window);

/// No title bar, no frame and no task-bar button; not movable or resizable; above the
/// desktop's other windows while it shows: the splash.
void setFramelessWindow(QWidget *window);

/// Tells an X11 window manager, each time the window is shown, that the window can be moved
/// and closed but not resized, minimised or maximised, and that its frame has a title bar and
/// a window menu but no resize handles and no minimise or maximise box. The window's fixed
/// size (minimum = maximum) already says so in the size hints; these are the Motif hints,
/// which the toolkit always writes with resizing allowed. Elsewhere it does nothing.
void keepFrameFixed(QWidget *window);

/// Tells an X11 window manager, each time the window is shown, that the window has no frame
/// and no title bar and cannot be moved, resized, minimised, maximised or closed by it: the
/// splash. The window's type already says so to window managers that read it; the toolkit
/// writes no Motif hints for that type, and some window managers (XWayland's among them)
/// frame a window without them.
void keepFrameless(QWidget *window);

} // namespace WindowKit

#endif

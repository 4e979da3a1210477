#ifndef ZELVARA_WINDOW_PLACEMENT_H
#define ZELVARA_WINDOW_PLACEMENT_H

class QMargins;
class QScreen;
class QWidget;

namespace WindowKit {

/// The frame the window manager will put around the window: the one it gave the first framed
/// window shown, or, until then, the style's title bar as a guess. None for a frameless window.
QMargins expectedFrame(const QWidget *window);

/// Places the window in the centre of the available area of its screen (or the primary
/// screen), its frame counted; once shown, it is centred again if the frame turns out to
/// differ from the one expected.
void centreOnScreen(QWidget *window);

/// The screen the window is on, or the primary screen while it is on none.
QScreen *screenOf(const QWidget *window);

/// Readies a box about to be shown (a message box, a prompt, the waiting box) over its owner
/// window, as every box of the program is readied: the focus drawn from the start
/// (drawFocusFromStart()), its frame fixed as a window's (keepFrameFixed()), and placed in
/// the centre of the owner, the frames of both counted; it is centred again as it is shown,
/// when its size is final, and once its frame is known if that differs from the one expected.
void readyBox(QWidget *box, QWidget *owner);

/// Shows a window raised and active: a newly loaded one, or one already open brought forward.
void bringForward(QWidget *window);

} // namespace WindowKit

#endif

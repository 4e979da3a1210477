#ifndef ZELVARA_WINDOW_PLACEMENT_H
#define ZELVARA_WINDOW_PLACEMENT_H

class QMargins;
class QWidget;

namespace WindowStyle {

/// The frame the window manager will put around the window: the one it gave the first framed
/// window shown, or, until then, the style's title bar as a guess. None for a frameless window.
QMargins expectedFrame(const QWidget *window);

/// Places the window in the centre of the available area of its screen (or the primary
/// screen), its frame counted; once shown, it is centred again if the frame turns out to
/// differ from the one expected.
void centreOnScreen(QWidget *window);

/// Readies a box about to be shown (a message box, a prompt) over its owner window: its frame
/// fixed as a window's (keepFrameFixed()), and placed in the centre of the owner, the frames
/// of both counted; it is centred again as it is shown, when its size is final, and once its
/// frame is known if that differs from the one expected.
void placeBoxOnOwner(QWidget *box, QWidget *owner);

/// Shows a window raised and active: a newly loaded one, or one already open brought forward.
void bringForward(QWidget *window);

} // namespace WindowStyle

#endif

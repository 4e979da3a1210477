#ifndef ZELVARA_WINDOW_STYLE_H
#define ZELVARA_WINDOW_STYLE_H

#include <QtGlobal>

class QAbstractButton;
class QFont;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRect;
class QSize;
class QString;
class QWidget;

namespace WindowStyle {

/// Layouts are designed at 12 twips (1/1440 inch) to the pixel.
constexpr int px(int twips)
{
    return (twips + 6) / 12;
}

/// A rectangle given in twips, in pixels.
QRect twipsRect(int left, int top, int width, int height);

/// The labels' font: "MS Sans Serif" (or the system's nearest) at the given point size.
QFont labelFont(qreal pointSize, bool bold = false);

/// A label placed at a twips rectangle, with its object name, text and font.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &twips, qreal pointSize,
                 bool bold = false);

/// A push button placed at a twips rectangle, with its object name and text; Enter presses it
/// while it has the focus.
QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &twips);

/// Return, or Enter on the keypad, presses the button while it has the keyboard focus, as Space
/// does. Held down, the key presses it once. The button is drawn as before: it does not become a
/// default button.
void pressOnEnter(QAbstractButton *button);

/// Whether the key event is Return or keypad Enter with no modifier besides the keypad's own.
bool isEnterKey(const QKeyEvent *event);

/// Fixed border, close box only, the program's icon and, when valid, a fixed client size in pixels.
void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon = true);

/// Places the window in the centre of the screen it is on (or the primary screen).
void centreOnScreen(QWidget *window);

/// Shows a window raised and active: a newly loaded one, or one already open brought forward.
void bringForward(QWidget *window);

} // namespace WindowStyle

#endif

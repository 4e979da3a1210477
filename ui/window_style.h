#ifndef ZELVARA_WINDOW_STYLE_H
#define ZELVARA_WINDOW_STYLE_H

#include "layout.h"

#include <QtGlobal>

class QAbstractButton;
class QFont;
class QKeyEvent;
class QLabel;
class QPixmap;
class QPushButton;
class QRect;
class QSize;
class QString;
class QWidget;

namespace WindowStyle {

/// Layouts are designed at 12 twips (1/1440 inch) to the pixel. A window that would not
/// fit its screen at that density is laid out at one smaller scale (see ScreenFit): while
/// it is being built, px() and everything placed in twips follow that scale.
int px(int twips);

/// The scale at which windows are being laid out now: 1 outside a ScreenFit.
qreal layoutScale();

/// The scale at which the window holding this widget was laid out.
qreal scaleOf(const QWidget *widget);

/// Decides, for a window about to be built, the scale at which its layout shows whole on
/// its screen, and holds it while the window's controls are placed. A window whose frame
/// fits the screen's available area keeps the design's 12 twips to the pixel exactly;
/// any other is scaled down, positions, sizes, fonts and pictures together, just enough to
/// fit. Rows the window shows above its client area (a menu bar) are counted.
class ScreenFit
{
public:
    ScreenFit(QWidget *window, int clientWidthTwips, int clientHeightTwips);
    ~ScreenFit();
    ScreenFit(const ScreenFit &) = delete;
    ScreenFit &operator=(const ScreenFit &) = delete;

private:
    qreal m_previous;
};

/// A rectangle given in twips, in pixels.
QRect twipsRect(int left, int top, int width, int height);
QRect twipsRect(const Layout::TwipsRect &twips);

/// A size given in twips, in pixels.
QSize twipsSize(const Layout::TwipsSize &twips);

/// The labels' font: "MS Sans Serif" (or the system's nearest) at the given point size.
QFont labelFont(qreal pointSize, bool bold = false);

/// A label placed at a rectangle in pixels (see twipsRect()), with its object name, text and font.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, qreal pointSize,
                 bool bold = false);

/// A push button placed at a rectangle in pixels (see twipsRect()), with its object name and text;
/// Enter presses it while it has the focus.
QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels);

/// Where the double-density version of a picture file is: "x/ace_of_hearts.jpg" gives
/// "x/ace_of_hearts@2x.jpg".
QString doubleDensityPath(const QString &path);

/// A picture as it is drawn on a screen: its own size times the layout scale in logical
/// pixels, smoothly scaled to exactly the device pixels it covers at the given device pixel
/// ratio, from the double-density file when there are more device pixels than picture
/// pixels and that file exists. At scale 1 and ratio 1 it is the picture itself.
QPixmap pictureForScreen(const QPixmap &picture, const QString &doublePath, qreal scale, qreal ratio);

/// Shows a picture in a picture area, as pictureForScreen() draws it for the area's window
/// and screen.
void showPicture(QLabel *label, const QPixmap &picture, const QString &doublePath);

/// Return, or Enter on the keypad, presses the button while it has the keyboard focus, as Space
/// does. Held down, the key presses it once. The button is drawn as before: it does not become a
/// default button.
void pressOnEnter(QAbstractButton *button);

/// Whether the key event is Return or keypad Enter with no modifier besides the keypad's own.
bool isEnterKey(const QKeyEvent *event);

/// Fixed border, close box only, the program's icon and, when valid, a fixed client size in pixels.
void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon = true);

/// Places the window in the centre of the available area of its screen (or the primary
/// screen), its frame counted; once shown, it is centred again if the frame turns out to
/// differ from the one expected.
void centreOnScreen(QWidget *window);

/// Shows a window raised and active: a newly loaded one, or one already open brought forward.
void bringForward(QWidget *window);

} // namespace WindowStyle

#endif

#ifndef ZELVARA_CONTROLS_H
#define ZELVARA_CONTROLS_H

#include "run_texts.h"

class QFont;
class QFontMetrics;
class QLabel;
class QPushButton;
class QRadioButton;
class QRect;
class QWidget;

namespace WindowKit {

/// A label placed at a rectangle in pixels (see LayoutScale::rect()), with its object name,
/// text and font; its text is shown as it is, never as markup. A text wider than the label
/// (a large desktop font on a small screen) is cut with an ellipsis, and the whole text is
/// the label's tool tip and accessible name.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, const QFont &font);

/// A push button placed at a rectangle in pixels (see LayoutScale::rect()), with its object
/// name and text; Enter presses it while it has the focus. A text wider than the button is
/// cut as a label's is.
QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels);

/// Shows a value of the run on a label, and gives screen readers the words it is said in.
void showRunText(QLabel *label, const RunText &text);

/// Shows a time on a clock's minute and second labels, and gives the group that holds them,
/// which screen readers read as one, the time said whole.
void showClockText(QLabel *minutes, QLabel *seconds, QWidget *clock, const ClockText &time);

/// How wide the text shows, from its left edge to its last drawn pixel.
int inkWidth(const QFontMetrics &metrics, const QString &text);

/// The width the button's style leaves for its text.
int buttonTextWidth(const QPushButton *button);

/// The rectangle an option button is placed at so that its indicator shows whole: the
/// design's rectangle in pixels, grown about its centre where the style's indicator is larger.
QRect withWholeIndicator(const QRadioButton *option, const QRect &pixels);

} // namespace WindowKit

#endif

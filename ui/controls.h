#ifndef ZELVARA_CONTROLS_H
#define ZELVARA_CONTROLS_H

class QFont;
class QLabel;
class QPushButton;
class QRect;
class QString;
class QWidget;

namespace WindowStyle {

/// A label placed at a rectangle in pixels (see LayoutScale::rect()), with its object name,
/// text and font; its text is shown as it is, never as markup.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, const QFont &font);

/// A push button placed at a rectangle in pixels (see LayoutScale::rect()), with its object
/// name and text; Enter presses it while it has the focus.
QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels);

} // namespace WindowStyle

#endif

#ifndef ZELVARA_KEYBOARD_FOCUS_H
#define ZELVARA_KEYBOARD_FOCUS_H

class QMenuBar;
class QWidget;

namespace WindowKit {

/// The window draws the focus on whichever control has it from the moment it shows, not only
/// after the first Tab: the program is meant to be played from the keyboard alone.
void drawFocusFromStart(QWidget *window);

/// The menu bar highlights its current menu while the keyboard walks it (after Alt), as it
/// does when a menu is open.
void highlightMenuFromKeyboard(QMenuBar *menuBar);

} // namespace WindowKit

#endif

#ifndef ZELVARA_ENTER_KEY_H
#define ZELVARA_ENTER_KEY_H

class QAbstractButton;
class QKeyEvent;

namespace WindowKit {

/// Return, or Enter on the keypad, presses the button while it has the keyboard focus, as Space
/// does. Held down, the key presses it once. The button is drawn as before: it does not become a
/// default button.
void pressOnEnter(QAbstractButton *button);

/// Whether the key event is Return or keypad Enter with no modifier besides the keypad's own.
bool isEnterKey(const QKeyEvent *event);

} // namespace WindowKit

#endif

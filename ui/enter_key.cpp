#include "enter_key.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace WindowKit {

namespace {

/// Presses the button it watches on Enter. Made for one button and owned by it.
class EnterPresser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnterKey(static_cast<QKeyEvent *>(event)))
            return false;
        // A held key repeats; one press is one click, as with Space.
        auto *button = static_cast<QAbstractButton *>(watched);
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterPresser(button));
}

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace WindowKit

#include "keyboard_focus.h"

#include <QEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace {

// Some styles draw a menu bar's current item only while its menu is open: the item Alt
// selects would look like any other. While the bar has the keyboard focus, the current
// item is drawn as an open one.
class MenuBarFocusStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem shown(*item);
                shown.state |= State_Sunken;
                QProxyStyle::drawControl(element, &shown, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Styles draw the focus only in windows where it has moved by the keyboard; the window is
// taken as such each time it shows (Qt clears the mark when a window is set up anew).
class FocusShownOnShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            static_cast<QWidget *>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

} // namespace

namespace WindowKit {

void drawFocusFromStart(QWidget *window)
{
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->installEventFilter(new FocusShownOnShow(window));
}

void highlightMenuFromKeyboard(QMenuBar *menuBar)
{
    auto *style = new MenuBarFocusStyle;
    style->setParent(menuBar);
    menuBar->setStyle(style);
}

} // namespace WindowKit

#include "window_placement.h"

#include "keyboard_focus.h"
#include "window_flags.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace WindowKit {

namespace {

// The frame the window manager gave the first framed window shown; every window of the
// program gets the same.
QMargins knownFrame;
bool frameKnown = false;

bool isFramed(const QWidget *window)
{
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QPoint centredPosition(const QSize &outer, const QRect &area)
{
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

// Moves a window so that its frame, of the given margins, lies in the centre of the area.
void centreIn(QWidget *window, const QMargins &frame, const QRect &area)
{
    if (area.isValid())
        window->move(centredPosition(QRect(QPoint(), window->size()).marginsAdded(frame).size(), area));
}

// Where a window is centred: the available area of its screen, or the frame of its owner.
using CentreArea = std::function<QRect()>;

// Watches a window until it is first on screen. Just before it is mapped its size is final
// (a message box sizes itself as it is shown): it is centred then with the frame expected.
// Once on screen its frame is known; if it differs from the one expected, the window is
// centred again, and later windows are fitted and centred with it from the start.
class FrameWatcher : public QObject
{
public:
    FrameWatcher(QWidget *window, const QMargins &expected, CentreArea area)
        : QObject(window)
        , m_window(window)
        , m_expected(expected)
        , m_area(std::move(area))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Show) {
            centreIn(m_window, m_expected, m_area());
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose
                   && m_window->windowHandle()->isExposed()) {
            m_window->windowHandle()->removeEventFilter(this);
            settle();
            deleteLater();
        }
        return false;
    }

private:
    void settle()
    {
        const QRect inner = m_window->geometry();
        const QRect outer = m_window->frameGeometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        knownFrame = frame;
        frameKnown = true;
        if (frame != m_expected)
            centreIn(m_window, frame, m_area());
    }

    QPointer<QWidget> m_window;
    QMargins m_expected;
    CentreArea m_area;
};

// Centres a window not yet shown in the area, counting the frame it will get, and watches
// it until its frame is known.
void centreBeforeShowing(QWidget *window, const CentreArea &area)
{
    const QMargins frame = expectedFrame(window);
    centreIn(window, frame, area());
    if (isFramed(window))
        new FrameWatcher(window, frame, area);
}

} // namespace

QMargins expectedFrame(const QWidget *window)
{
    // Until a framed window has been shown the frame is not known: take the style's title
    // bar as the guess. The window is centred again once its real frame is known.
    if (!isFramed(window))
        return {};
    if (frameKnown)
        return knownFrame;
    return {0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    // The size is final only once the layout has run.
    window->ensurePolished();
    window->adjustSize();
    if (window->isVisible()) {
        window->move(centredPosition(window->frameGeometry().size(), screen->availableGeometry()));
        return;
    }
    const QPointer<QWidget> watched(window);
    centreBeforeShowing(window, [watched] {
        const QScreen *current = watched ? screenOf(watched) : nullptr;
        return current ? current->availableGeometry() : QRect();
    });
}

QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void readyBox(QWidget *box, QWidget *owner)
{
    drawFocusFromStart(box);
    keepFrameFixed(box);
    if (!owner || box->isVisible())
        return;
    box->ensurePolished();
    box->adjustSize();
    const QPointer<QWidget> watched(owner);
    centreBeforeShowing(box, [watched] { return watched ? watched->frameGeometry() : QRect(); });
}

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowKit

#include "window_placement.h"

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

namespace WindowStyle {

namespace {

// The frame the window manager gave the first framed window shown; every window of the
// program gets the same.
QMargins knownFrame;
bool frameKnown = false;

bool isFramed(const QWidget *window)
{
    return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QPoint centredPosition(const QSize &outer, const QRect &area)
{
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

// Watches a window until it is first on screen: then its frame is known. If it differs
// from the one it was centred with, the window is centred again, and later windows are
// fitted and centred with it from the start.
class FrameWatcher : public QObject
{
public:
    FrameWatcher(QWidget *window, const QMargins &expected)
        : QObject(window)
        , m_window(window)
        , m_expected(expected)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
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
        if (frame == m_expected)
            return;
        const QScreen *screen = screenOf(m_window);
        if (screen)
            m_window->move(centredPosition(outer.size(), screen->availableGeometry()));
    }

    QPointer<QWidget> m_window;
    QMargins m_expected;
};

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
    // A window that is not on screen yet has no frame: count the one it will get.
    const QMargins frame = window->isVisible() ? QMargins() : expectedFrame(window);
    const QSize outer = window->isVisible() ? window->frameGeometry().size()
                                            : QRect(QPoint(), window->size()).marginsAdded(frame).size();
    window->move(centredPosition(outer, screen->availableGeometry()));
    if (!window->isVisible() && isFramed(window))
        new FrameWatcher(window, frame);
}

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace WindowStyle

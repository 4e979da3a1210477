#include "splash_window.h"

#include "accessible_role.h"
#include "clickable_label.h"
#include "design_picture.h"
#include "double_density.h"
#include "layout_scale.h"
#include "window_flags.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

using namespace WindowKit;

namespace {
constexpr qint16 TicksShown = 10;

QString splashPicture()
{
    return QStringLiteral(":/zelvara/splash.bmp");
}
} // namespace

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZelvaraSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    // No title bar, no frame and no task-bar button; the window cannot be moved or resized.
    // It stays above the desktop's other windows while it shows.
    setFramelessWindow(this);
    // A window with no caption is known to screen readers by the program's name.
    setAccessibleRole(this, QAccessible::Window);
    setAccessibleName(QStringLiteral("Zelvara"));
    const LayoutScale scale = LayoutScale::fitWindow(this, Layout::Splash::Client);
    setFixedSize(scale.size(Layout::Splash::Client));

    auto *picture = new ClickableLabel(this);
    picture->setObjectName(QStringLiteral("Splash_Image"));
    picture->setGeometry(scale.rect(Layout::Splash::SplashImage));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(picture, loadDesignPicture(splashPicture()), QStringLiteral(":/zelvara/splash@2x.png"));
    // Shown and named for screen readers once the window is on screen (setVisible).
    picture->hide();
    m_picture = picture;
    connect(picture, &ClickableLabel::clicked, this, &SplashWindow::giveWay);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::onTick);

    m_splashTicks = 0;
    m_timer->start();
}

SplashWindow::~SplashWindow()
{
    // The picture is shown once, at start-up: its bytes need not stay in memory for the run.
    releaseDesignPicture(splashPicture());
}

void SplashWindow::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The window has been mapped now. Showing the picture and naming it are the first things
    // that start Qt's accessibility bridge, which connects to the session bus (and may first
    // have to launch one): done here, that no longer holds the splash back. The picture
    // still comes with the window's first paint.
    if (visible && m_picture->isHidden()) {
        m_picture->setAccessibleName(QStringLiteral("Zelvara: Memorise a deck of cards"));
        m_picture->setAccessibleDescription(QStringLiteral("A royal flush of hearts on green felt"));
        m_picture->show();
    }
}

void SplashWindow::onTick()
{
    if (m_gone)
        return;
    m_splashTicks = qint16(m_splashTicks + 1);
    if (m_splashTicks >= TicksShown)
        giveWay();
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    // Only keys that produce a character end the splash; arrows, function keys and
    // modifiers pressed alone do not.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    giveWay();
}

void SplashWindow::giveWay()
{
    // A tick, a key and a click may all be queued: only the first one handled counts.
    if (m_gone)
        return;
    m_gone = true;
    m_timer->stop();
    close();
    // Hidden now, the window is deleted only after the memorisation window has been built:
    // its picture, 1.7 MB decoded, goes at once, so that the two are never held together.
    m_picture->clear();
    Q_EMIT finished();
}

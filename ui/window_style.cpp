#include "window_style.h"

#include "design_picture.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace WindowStyle {

namespace {

using Layout::TwipsPerPixel;
const char *const ScaleProperty = "zelvaraLayoutScale";

// The scale of the window being built; 1 between windows.
qreal currentScale = 1.0;

// The frame the window manager gave the last framed window, once one has been shown.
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

// Until a framed window has been shown the frame is not known: take the style's title
// bar as the guess. The window is centred again once its real frame is known.
QMargins expectedFrame(const QWidget *window)
{
    if (!isFramed(window))
        return {};
    if (frameKnown)
        return knownFrame;
    return {0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

// Height of what the window shows above its client area and does not lay out in twips.
int heightAboveClient(const QWidget *window)
{
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

qreal fitScale(const QWidget *window, int clientWidthTwips, int clientHeightTwips)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return 1.0;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const int spareWidth = area.width() - frame.left() - frame.right();
    const int spareHeight = area.height() - frame.top() - frame.bottom() - heightAboveClient(window);
    const int designWidth = Layout::designPixels(clientWidthTwips);
    const int designHeight = Layout::designPixels(clientHeightTwips);
    if (designWidth <= spareWidth && designHeight <= spareHeight)
        return 1.0;
    // Rounded down to a thousandth, so that the scaled client area never exceeds the space.
    const qreal scale = std::min(qreal(spareWidth) * TwipsPerPixel / clientWidthTwips,
                                 qreal(spareHeight) * TwipsPerPixel / clientHeightTwips);
    return std::max(std::floor(scale * 1000) / 1000, 0.1);
}

QFont scaledFont(QFont font, qreal scale)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * scale));
    return font;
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

int px(int twips)
{
    // At the design's scale, exactly as designed: half a pixel rounds up.
    if (currentScale == 1.0)
        return Layout::designPixels(twips);
    return qRound(twips * currentScale / TwipsPerPixel);
}

qreal layoutScale()
{
    return currentScale;
}

qreal scaleOf(const QWidget *widget)
{
    const QVariant scale = widget->window()->property(ScaleProperty);
    return scale.isValid() ? scale.toReal() : currentScale;
}

ScreenFit::ScreenFit(QWidget *window, int clientWidthTwips, int clientHeightTwips)
    : m_previous(currentScale)
{
    currentScale = fitScale(window, clientWidthTwips, clientHeightTwips);
    window->setProperty(ScaleProperty, currentScale);
    // Texts that use the window's font (buttons, dialog labels) shrink with the layout.
    if (currentScale != 1.0)
        window->setFont(scaledFont(QApplication::font(window), currentScale));
}

ScreenFit::~ScreenFit()
{
    currentScale = m_previous;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QRect twipsRect(const Layout::TwipsRect &twips)
{
    return twipsRect(twips.left, twips.top, twips.width, twips.height);
}

QSize twipsSize(const Layout::TwipsSize &twips)
{
    return QSize(px(twips.width), px(twips.height));
}

QFont labelFont(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Where that face is missing, fall back to the desktop's sans-serif rather than a serif.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize * currentScale);
    font.setBold(bold);
    return font;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &pixels, qreal pointSize,
                 bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixels);
    label->setFont(labelFont(pointSize, bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Texts such as typed names are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton *addButton(QWidget *parent, const char *name, const QString &text, const QRect &pixels)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(pixels);
    pressOnEnter(button);
    return button;
}

QString doubleDensityPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return path + QStringLiteral("@2x");
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QPixmap pictureForScreen(const QPixmap &picture, const QString &doublePath, qreal scale, qreal ratio)
{
    // The picture covers its own size times the layout scale in logical pixels, and that
    // times the device pixel ratio in device pixels: drawn there one to one, it is sharp.
    const qreal density = scale * ratio;
    if (density == 1.0 || picture.isNull())
        return picture;
    const QSize device(qRound(picture.width() * density), qRound(picture.height() * density));
    QImage source;
    // Beyond one device pixel to a picture pixel, the double-density picture has the detail.
    if (density > 1.0 && !doublePath.isEmpty() && QFile::exists(doublePath))
        source = readPictureByName(doublePath);
    if (source.isNull())
        source = picture.toImage();
    if (source.size() != device)
        source = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap shown = QPixmap::fromImage(source);
    shown.setDevicePixelRatio(ratio);
    return shown;
}

void showPicture(QLabel *label, const QPixmap &picture, const QString &doublePath)
{
    label->setPixmap(pictureForScreen(picture, doublePath, scaleOf(label), label->devicePixelRatioF()));
}

void pressOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterPresser(button));
}

bool isEnterKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void setFixedWindow(QWidget *window, const QSize &clientSize, bool withIcon)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (clientSize.isValid())
        window->setFixedSize(clientSize);
    if (withIcon)
        window->setWindowIcon(designIcon());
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

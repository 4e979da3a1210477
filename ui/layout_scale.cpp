#include "layout_scale.h"

#include "window_placement.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace WindowKit {

namespace {

using Layout::TwipsPerPixel;

// The general font size the layouts were made for: up to it, every text fits its control at
// the design's density.
constexpr qreal DesignFontPoints = 9.0;

// Where a window keeps the scale it was laid out at, for what is drawn in it later.
const char *const ScaleProperty = "zelvaraLayoutScale";

// Height of what the window shows above its client area and does not lay out in twips.
int heightAboveClient(const QWidget *window)
{
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

// The desktop's general font in points, however it was given.
qreal desktopPoints(const QWidget *window)
{
    const QFont font = QApplication::font(window);
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    const QScreen *screen = screenOf(window);
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / dpi : DesignFontPoints;
}

qreal fitFactor(const QWidget *window, const Layout::TwipsSize &client)
{
    // A desktop font larger than the design's lays the window out larger by as much, so that
    // its texts fit their controls as they do at the design's font.
    const qreal wanted = LayoutScale::fontFactor(window);
    const QScreen *screen = screenOf(window);
    if (!screen)
        return wanted;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const int spareWidth = area.width() - frame.left() - frame.right();
    const int spareHeight = area.height() - frame.top() - frame.bottom() - heightAboveClient(window);
    if (wanted == 1.0 && Layout::designPixels(client.width) <= spareWidth
        && Layout::designPixels(client.height) <= spareHeight)
        return 1.0;
    // Rounded down to a thousandth, so that the scaled client area never exceeds the space.
    const qreal fit =
        std::min(qreal(spareWidth) * TwipsPerPixel / client.width, qreal(spareHeight) * TwipsPerPixel / client.height);
    if (fit >= wanted)
        return wanted;
    return std::max(std::floor(fit * 1000) / 1000, 0.1);
}

QFont scaledFont(QFont font, qreal factor)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    return font;
}

} // namespace

qreal LayoutScale::fontFactor(const QWidget *window)
{
    return std::max(desktopPoints(window) / DesignFontPoints, 1.0);
}

LayoutScale LayoutScale::fitWindow(QWidget *window, const Layout::TwipsSize &client)
{
    const LayoutScale scale(fitFactor(window, client));
    window->setProperty(ScaleProperty, scale.m_factor);
    // Texts that use the window's font (buttons, dialog labels) keep the desktop's size where
    // the layout grew for it, and shrink with the layout where the screen holds less.
    const qreal fontScale = scale.m_factor / fontFactor(window);
    if (fontScale != 1.0) {
        // The menu bar is not laid out in twips: it keeps the desktop's font and the height
        // the fit counted for it.
        const auto *main = qobject_cast<const QMainWindow *>(window);
        if (QWidget *bar = main ? main->menuWidget() : nullptr)
            bar->setFont(QApplication::font(bar));
        window->setFont(scaledFont(QApplication::font(window), fontScale));
    }
    return scale;
}

LayoutScale LayoutScale::of(const QWidget *widget)
{
    const QVariant stored = widget->window()->property(ScaleProperty);
    return stored.isValid() ? LayoutScale(stored.toReal()) : LayoutScale();
}

int LayoutScale::px(int twips) const
{
    // At the design's density, exactly as designed: half a pixel rounds up.
    if (m_factor == 1.0)
        return Layout::designPixels(twips);
    return qRound(twips * m_factor / TwipsPerPixel);
}

QRect LayoutScale::rect(const Layout::TwipsRect &twips) const
{
    return QRect(px(twips.left), px(twips.top), px(twips.width), px(twips.height));
}

QSize LayoutScale::size(const Layout::TwipsSize &twips) const
{
    return QSize(px(twips.width), px(twips.height));
}

QFont LayoutScale::labelFont(qreal pointSize, bool bold) const
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Where that face is missing, fall back to the desktop's sans-serif rather than a serif.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize * m_factor);
    font.setBold(bold);
    return font;
}

} // namespace WindowKit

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

namespace WindowStyle {

namespace {

using Layout::TwipsPerPixel;

// Where a window keeps the scale it was laid out at, for what is drawn in it later.
const char *const ScaleProperty = "zelvaraLayoutScale";

// Height of what the window shows above its client area and does not lay out in twips.
int heightAboveClient(const QWidget *window)
{
    const auto *main = qobject_cast<const QMainWindow *>(window);
    const QWidget *bar = main ? main->menuWidget() : nullptr;
    return bar ? bar->sizeHint().height() : 0;
}

qreal fitFactor(const QWidget *window, const Layout::TwipsSize &client)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const QRect area = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const int spareWidth = area.width() - frame.left() - frame.right();
    const int spareHeight = area.height() - frame.top() - frame.bottom() - heightAboveClient(window);
    if (Layout::designPixels(client.width) <= spareWidth && Layout::designPixels(client.height) <= spareHeight)
        return 1.0;
    // Rounded down to a thousandth, so that the scaled client area never exceeds the space.
    const qreal factor =
        std::min(qreal(spareWidth) * TwipsPerPixel / client.width, qreal(spareHeight) * TwipsPerPixel / client.height);
    return std::max(std::floor(factor * 1000) / 1000, 0.1);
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

LayoutScale LayoutScale::fitWindow(QWidget *window, const Layout::TwipsSize &client)
{
    const LayoutScale scale(fitFactor(window, client));
    window->setProperty(ScaleProperty, scale.m_factor);
    // Texts that use the window's font (buttons, dialog labels) shrink with the layout.
    if (scale.m_factor != 1.0)
        window->setFont(scaledFont(QApplication::font(window), scale.m_factor));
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

} // namespace WindowStyle

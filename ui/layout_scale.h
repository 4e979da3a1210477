#ifndef ZELVARA_LAYOUT_SCALE_H
#define ZELVARA_LAYOUT_SCALE_H

#include "layout.h"

#include <QtGlobal>

class QFont;
class QRect;
class QSize;
class QWidget;

namespace WindowKit {

/// The scale at which one window is laid out. Layouts are designed at 12 twips (1/1440 inch)
/// to the pixel; a window that would not fit its screen at that density is laid out smaller,
/// positions, sizes, fonts and pictures together. Each window holds its own.
class LayoutScale
{
public:
    /// The design's own density.
    LayoutScale() = default;

    /// Decides the scale at which a window about to be built shows whole on its screen and
    /// gives it to the window: the window's font follows it, and pictures shown in the window
    /// later find it (of()). The window is laid out larger as the desktop's font asks
    /// (fontFactor()); if its frame does not fit the screen's available area then, it is
    /// scaled down just enough to fit. At the design's font on a screen large enough, it keeps
    /// the design's density exactly. Rows the window
    /// shows above its client area (a menu bar) are counted, so they must be there already.
    static LayoutScale fitWindow(QWidget *window, const Layout::TwipsSize &client);

    /// How much larger than the design the desktop's general font asks the window to be laid
    /// out: 1 up to the font size the layouts were made for, above it in proportion.
    static qreal fontFactor(const QWidget *window);

    /// The scale the widget's window was laid out at: the design's density for a window no
    /// scale was given to.
    static LayoutScale of(const QWidget *widget);

    /// 1 at the design's density, more for a larger desktop font, less on a small screen.
    qreal factor() const { return m_factor; }

    /// Twips in pixels.
    int px(int twips) const;

    /// A rectangle in twips, in pixels.
    QRect rect(const Layout::TwipsRect &twips) const;

    /// A size in twips, in pixels.
    QSize size(const Layout::TwipsSize &twips) const;

    /// The labels' font: "MS Sans Serif" (or the system's nearest) at the given point size.
    QFont labelFont(qreal pointSize, bool bold = false) const;

private:
    explicit LayoutScale(qreal factor)
        : m_factor(factor)
    {
    }

    qreal m_factor = 1.0;
};

} // namespace WindowKit

#endif

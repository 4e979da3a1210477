#ifndef ZELVARA_LAYOUT_H
#define ZELVARA_LAYOUT_H

/// Where the windows place what a user looks at and clicks, in twips (1/1440 inch) inside the
/// client area. Plain values only, so that a program that drives the windows from outside can
/// find the same places without linking them.
namespace Layout {

/// The design's density: twips to one pixel.
inline constexpr int TwipsPerPixel = 12;

/// Twips in pixels at the design's density; half a pixel rounds up.
constexpr int designPixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

/// A size in twips.
struct TwipsSize
{
    int width;
    int height;
};

/// A rectangle in twips: its left and top edge inside the client area, then its size.
struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;

    constexpr int centreX() const { return left + width / 2; }
    constexpr int centreY() const { return top + height / 2; }
};

/// The start-up splash: its picture fills the window.
namespace Splash {
inline constexpr TwipsSize Client{9600, 6324};
}

/// The memorisation window, below its menu bar.
namespace Memorise {
inline constexpr TwipsSize Client{5820, 7236};
inline constexpr TwipsRect CardImage{1410, 1080, 3000, 4356};
} // namespace Memorise

/// The recall window.
namespace Recall {
inline constexpr TwipsSize Client{17148, 7620};
inline constexpr TwipsRect ImageCard{960, 1380, 3000, 4356};
inline constexpr TwipsRect CmdCheck{960, 6480, 1032, 432};
inline constexpr TwipsRect CmdExit{2880, 6480, 1032, 432};

/// The small picture of the card in grid column 0 … 12 (rank) and row 0 … 3 (suit).
constexpr TwipsRect thumbnail(int column, int row)
{
    return {5280 + 900 * column, 600 + 1620 * row, 744, 1080};
}

/// The option button under that picture: 240 to the right of its left edge, 120 below it.
constexpr TwipsRect option(int column, int row)
{
    return {5520 + 900 * column, 1800 + 1620 * row, 192, 312};
}
} // namespace Recall

} // namespace Layout

#endif

#ifndef ZELVARA_LAYOUT_H
#define ZELVARA_LAYOUT_H

#include <array>

/// Where the windows place what a user looks at and clicks, in twips (1/1440 inch) inside the
/// client area: every window's numbers, in one place. The end-to-end test drives the program
/// from outside, through the X server, and finds where to click from these values; the
/// windows it builds itself serve only what the style decides (the menu bar) and reference
/// pictures to compare the screen with.
namespace WindowKit::Layout {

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
/// The picture is 6 rows taller than the window: they are cut off, as designed.
inline constexpr TwipsRect SplashImage{0, 0, 9600, 6396};
} // namespace Splash

/// The memorisation window, below its menu bar.
namespace Memorise {
inline constexpr TwipsSize Client{5820, 7236};
inline constexpr TwipsRect LblMinutes{4404, 60, 492, 492};
inline constexpr TwipsRect LabelDivider{4870, 60, 72, 312};
inline constexpr TwipsRect LblSeconds{5004, 60, 492, 492};
inline constexpr TwipsRect CardImage{1410, 1080, 3000, 4356};
inline constexpr TwipsRect LblCardNumber{2064, 5580, 1272, 312};
inline constexpr TwipsRect LblDeckPosition{3264, 5580, 492, 312};
inline constexpr TwipsRect CmdNextCard{1434, 6120, 1152, 552};
inline constexpr TwipsRect CmdCheck{3234, 6120, 1152, 552};
} // namespace Memorise

/// The recall window.
namespace Recall {
inline constexpr TwipsSize Client{17148, 7620};
inline constexpr TwipsRect LblCardsMemorized{180, 180, 2472, 312};
inline constexpr TwipsRect LblCardsCorrect{2700, 180, 372, 312};
inline constexpr TwipsRect LblTimer{3120, 180, 732, 312};
inline constexpr TwipsRect LblMinutes{3960, 180, 432, 372};
inline constexpr TwipsRect LblColon{4320, 180, 72, 312};
inline constexpr TwipsRect LblSeconds{4440, 180, 432, 432};
inline constexpr TwipsRect LblAnswer{1020, 900, 2892, 372};
inline constexpr TwipsRect ImageCard{960, 1380, 3000, 4356};
inline constexpr TwipsRect LblStatus{1140, 5880, 2172, 312};
inline constexpr TwipsRect LblDeckPosition{3276, 5880, 432, 372};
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

/// The high scores window: a title, column heads, ten rows and "Exit".
namespace HighScores {
inline constexpr TwipsSize Client{7908, 6996};
inline constexpr TwipsRect LblHighScores{2118, 300, 3672, 432};
inline constexpr TwipsRect LblName{1080, 1020, 2800, 252};
inline constexpr TwipsRect LblCards{4200, 1020, 2172, 252};
inline constexpr TwipsRect LblTime{6780, 1020, 1152, 312};
inline constexpr TwipsRect CmdClose{3228, 6180, 1452, 432};

/// The top of each row, 1 … 10; the rows are not evenly spaced.
inline constexpr std::array<int, 10> RowTops{1620, 2064, 2496, 2940, 3384, 3816, 4260, 4704, 5136, 5580};
inline constexpr int RowHeight = 312;

/// The labels of row 1 … 10, left to right: place, name, cards, minutes, colon, seconds.
constexpr TwipsRect place(int row)
{
    // The place "10" has two digits.
    return {360, RowTops[row - 1], row == 10 ? 372 : 252, RowHeight};
}

constexpr TwipsRect name(int row)
{
    return {1080, RowTops[row - 1], 2800, RowHeight};
}

constexpr TwipsRect cards(int row)
{
    return {4320, RowTops[row - 1], 1812, RowHeight};
}

constexpr TwipsRect minutes(int row)
{
    return {6720, RowTops[row - 1], 312, RowHeight};
}

constexpr TwipsRect colon(int row)
{
    // The colons sit a little above their row, the third one a little more.
    return {7080, RowTops[row - 1] - (row == 3 ? 36 : 24), 72, RowHeight};
}

constexpr TwipsRect seconds(int row)
{
    return {7200, RowTops[row - 1], 312, RowHeight};
}
} // namespace HighScores

/// The About box.
namespace About {
inline constexpr TwipsSize Client{5736, 3564};
inline constexpr TwipsRect PicIcon{240, 240, 432, 432};
inline constexpr TwipsRect LblTitle{1050, 240, 3885, 480};
inline constexpr TwipsRect LblVersion{1050, 780, 3885, 225};
inline constexpr TwipsRect LblDescription{1056, 1128, 3708, 1176};
inline constexpr TwipsRect LblCopyright{240, 2580, 3612, 852};
inline constexpr TwipsRect CmdOk{4245, 2625, 1260, 345};

/// The etched separator: a grey line and, one pixel below it, a white one, to the same
/// right end; each starts at its own left.
inline constexpr int SeparatorTop = 2451;
inline constexpr int SeparatorRight = 5660;
inline constexpr int GreyLineLeft = 90;
inline constexpr int WhiteLineLeft = 105;
} // namespace About

} // namespace WindowKit::Layout

#endif

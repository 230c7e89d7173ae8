/*
 * Draws the option pictures, each a panel of choices with at most one highlighted. The public
 * functions list their choices as a band, the rectangle a choice occupies, and a DrawChoice that
 * draws into it; Panel paints the background and then, choice by choice, the highlight and the
 * drawing. Centred, CentredBox and ZoomRow bind a glyph or a size early and receive band and ink
 * only when Panel calls them, so one description serves both the plain and the highlighted look. A
 * choice's place in the list is the index that `chosen` is compared with.
 */
#include "app/resources/option_pictures.h"

#include <functional>
#include <vector>

#include "app/resources/text_pixmap.h"

namespace {

// Glyphs use '#' for ink and 'g' for the grey that stays grey when highlighted.
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kHighlightInk = RGB(255, 255, 255);
// Used by both legends and by OutlineOnGrey, so grey parts look the same in either state.
constexpr COLORREF kGrey = RGB(128, 128, 128);

const PixmapLegend& PlainInk()
{
    // Built on the first call and shared after that, so the reference handed out stays valid.
    static const PixmapLegend legend{{'.', kClear}, {'#', kInk}, {'g', kGrey}};
    return legend;
}

const PixmapLegend& HighlightedInk()
{
    // Differs from PlainInk only in '#', so a glyph needs no second drawing for its highlighted
    // state.
    static const PixmapLegend legend{{'.', kClear}, {'#', kHighlightInk}, {'g', kGrey}};
    return legend;
}

using DrawChoice = std::function<bool(BitmapResource&, const RECT& band, const PixmapLegend& ink)>;

// `band` is both the area of the highlight and the frame the drawing is placed in. Bands should
// not overlap, or a later highlight would paint over an earlier choice.
struct Choice {
    RECT band;
    DrawChoice draw;
};

BitmapResource Panel(const std::vector<Choice>& choices, int chosen)
{
    BitmapResource picture = BlankBitmap(kOptionPictureWidth, kOptionPictureHeight, 4, kOptionPanel);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const RECT& band = choices[i].band;
        // An index with no matching choice, such as -1, highlights nothing. The cast keeps the
        // comparison with a negative value signed.
        const bool highlighted = static_cast<int>(i) == chosen;
        // The one-pixel margin keeps neighbouring highlights visibly apart.
        if (highlighted)
            FillBox(picture, {band.left + 1, band.top + 1, band.right - 1, band.bottom - 1},
                    kOptionHighlight);
        // One choice that cannot be drawn gives an empty picture instead of a panel with a gap.
        // The highlight is already in place here, as it would cover the drawing if it came later.
        if (!choices[i].draw(picture, band, highlighted ? HighlightedInk() : PlainInk()))
            return {};
    }
    return picture;
}

// Passes on the result of DrawPixmapCentred, which is how Panel learns that a glyph failed.
DrawChoice Centred(TextPixmap glyph)
{
    return [glyph](BitmapResource& picture, const RECT& band, const PixmapLegend& ink) {
        return DrawPixmapCentred(picture, band, glyph, ink);
    };
}

// A box of the given size centred in the band, drawn by the box painter.
DrawChoice CentredBox(int width, int height,
                      std::function<void(BitmapResource&, const RECT&, COLORREF)> paint)
{
    return [=](BitmapResource& picture, const RECT& band, const PixmapLegend& ink) {
        // Half of the space left over goes before the box: 12 rows in a band from 20 to 40 leave
        // 8, so the box runs from 24 to 36.
        const LONG left = band.left + (band.right - band.left - width) / 2;
        const LONG top = band.top + (band.bottom - band.top - height) / 2;
        // The painter gets only the '#' colour, black or white according to the highlight.
        // Painters return nothing, so this choice always reports success.
        paint(picture, {left, top, left + width, top + height}, ink['#']);
        return true;
    };
}

void Solid(BitmapResource& picture, const RECT& box, COLORREF ink)
{
    FillBox(picture, box, ink);
}

// Four one-pixel strips inside the box, whose right and bottom lie just past its last pixel. The
// middle is left as it was, so the panel or the highlight shows through.
void Outline(BitmapResource& picture, const RECT& box, COLORREF ink)
{
    FillBox(picture, {box.left, box.top, box.right, box.top + 1}, ink);
    FillBox(picture, {box.left, box.bottom - 1, box.right, box.bottom}, ink);
    FillBox(picture, {box.left, box.top, box.left + 1, box.bottom}, ink);
    FillBox(picture, {box.right - 1, box.top, box.right, box.bottom}, ink);
}

// The grey goes first because it covers the whole box and would otherwise hide the outline.
void OutlineOnGrey(BitmapResource& picture, const RECT& box, COLORREF ink)
{
    FillBox(picture, box, kGrey);
    Outline(picture, box, ink);
}

// Zoom: the factor and a square showing how large one picture pixel becomes.
// clang-format off
constexpr const char* kLabel1x[] = {
    "..#.......",
    ".##.......",
    "..#..#...#",
    "..#...#.#.",
    "..#....#..",
    "..#...#.#.",
    ".###.#...#",
};

constexpr const char* kLabel2x[] = {
    ".##.......",
    "#..#......",
    "...#.#...#",
    "..#...#.#.",
    ".#.....#..",
    "#.....#.#.",
    "####.#...#",
};

constexpr const char* kLabel4x[] = {
    "...#......",
    "..##......",
    ".#.#.#...#",
    "#..#..#.#.",
    "####...#..",
    "...#..#.#.",
    "...#.#...#",
};
// clang-format on

DrawChoice ZoomRow(TextPixmap label, int square)
{
    return [label, square](BitmapResource& picture, const RECT& band, const PixmapLegend& ink) {
        // Square and label are both placed around the band's middle line. For 4x the band from 40
        // to 62 has its middle at 51, and the 16-pixel square runs from 43 to 59.
        const LONG middle = (band.top + band.bottom) / 2;
        // The squares share the centre column 28. The widest starts at 20, clear of the label,
        // which starts at 4 and is 10 columns wide.
        const LONG squareLeft = 28 - square / 2;
        FillBox(picture, {squareLeft, middle - square / 2, squareLeft + square, middle - square / 2 + square},
                ink['#']);
        return DrawPixmap(picture, 4, middle - PixmapHeight(label) / 2, label, ink);
    };
}

// Brush tips at the size they paint.
// clang-format off
constexpr const char* kRound3[] = {
    ".#.",
    "###",
    ".#.",
};
constexpr const char* kRound4[] = {
    ".##.",
    "####",
    "####",
    ".##.",
};
constexpr const char* kRound8[] = {
    "..####..",
    ".######.",
    "########",
    "########",
    "########",
    "########",
    ".######.",
    "..####..",
};
constexpr const char* kSquare2[] = {
    "##",
    "##",
};
constexpr const char* kSquare4[] = {
    "####",
    "####",
    "####",
    "####",
};
constexpr const char* kSquare8[] = {
    "########",
    "########",
    "########",
    "########",
    "########",
    "########",
    "########",
    "########",
};
// Slash tips run from bottom left to top right with one pixel in each row; the backslash tips
// mirror them.
constexpr const char* kSlash2[] = {
    ".#",
    "#.",
};
constexpr const char* kSlash4[] = {
    "...#",
    "..#.",
    ".#..",
    "#...",
};
constexpr const char* kSlash8[] = {
    ".......#",
    "......#.",
    ".....#..",
    "....#...",
    "...#....",
    "..#.....",
    ".#......",
    "#.......",
};
constexpr const char* kBackslash2[] = {
    "#.",
    ".#",
};
constexpr const char* kBackslash4[] = {
    "#...",
    ".#..",
    "..#.",
    "...#",
};
constexpr const char* kBackslash8[] = {
    "#.......",
    ".#......",
    "..#.....",
    "...#....",
    "....#...",
    ".....#..",
    "......#.",
    ".......#",
};
// clang-format on

// Airbrush sprays, small, medium and large.
// clang-format off
constexpr const char* kSpraySmall[] = {
    "...#......",
    ".....#.#..",
    "..........",
    "#.#.#.#..#",
    "..........",
    "..#.#.#.#.",
    "#.........",
    "....#.....",
    "......#...",
    "....#.....",
};

constexpr const char* kSprayMedium[] = {
    ".....#....#.....",
    "...#............",
    ".....#..........",
    ".#.......#.#....",
    "...#.#.#.....#..",
    "#........#.....#",
    ".......#....#...",
    "....#....#......",
    "..#....#...#..#.",
    ".....#..........",
    ".......#....#...",
    "..#.#....#......",
    "...........#....",
    "..#.#....#......",
    "......#....#....",
    "................",
};

// At 28 pixels square this spray is too wide for a 20-pixel column, so AirbrushOptions gives it a
// band across both.
constexpr const char* kSprayLarge[] = {
    "...............#...#........",
    "........#....#..............",
    "...........#......#.........",
    "....................#.......",
    "......#.#...#...............",
    "..............#.....#.......",
    "....#.............#.........",
    "............#.#.#...#.......",
    "......#.#.........#.........",
    "..#.#......#.#..#....#.#....",
    ".......#..........#.........",
    "..#..#....#.#.#.#.......#...",
    "#..................#..#.....",
    ".........#.......#........#.",
    ".#.#.......#.#.#.....#.#....",
    ".....#............#........#",
    "#..#....#...................",
    ".....#.....#..#.#.#...#.....",
    ".#.#................#.......",
    "......#.#......#............",
    "...#........#....#..#.#.....",
    "......#.#................#..",
    "...#.........#.#.#.#.#.#....",
    ".......#...#................",
    "..................#..#......",
    "......#.........#...........",
    ".............#..............",
    "............................",
};
// clang-format on

// Fill tolerances in per cent.
// clang-format off
constexpr const char* kPercent0[] = {
    "###.#.#",
    "#.#...#",
    "#.#..#.",
    "#.#.#..",
    "###.#.#",
};
constexpr const char* kPercent5[] = {
    "###.#.#",
    "#.....#",
    "###..#.",
    "..#.#..",
    "###.#.#",
};
// A second digit widens the label from 7 to 11 columns, which still fits the 18 columns of
// highlight in a 20-pixel band.
constexpr const char* kPercent10[] = {
    ".#..###.#.#",
    "##..#.#...#",
    ".#..#.#..#.",
    ".#..#.#.#..",
    "###.###.#.#",
};
constexpr const char* kPercent15[] = {
    ".#..###.#.#",
    "##..#.....#",
    ".#..###..#.",
    ".#....#.#..",
    "###.###.#.#",
};
constexpr const char* kPercent25[] = {
    "###.###.#.#",
    "..#.#.....#",
    "###.###..#.",
    "#.....#.#..",
    "###.###.#.#",
};
constexpr const char* kPercent50[] = {
    "###.###.#.#",
    "#...#.#...#",
    "###.#.#..#.",
    "..#.#.#.#..",
    "###.###.#.#",
};
// clang-format on

RECT Row(LONG top, LONG bottom)
{
    // `bottom` is the first row past the band, so the next band starts with the same number.
    return {0, top, kOptionPictureWidth, bottom};
}

} // namespace

BitmapResource EmptyOptionPicture()
{
    // With no choices only the panel's background is painted.
    return Panel({}, -1);
}

BitmapResource ZoomOptions(int chosen)
{
    // The squares measure 4 pixels times the zoom factor. The last band is two rows taller, which
    // leaves the 16-pixel square 3 rows above and below.
    return Panel({{Row(0, 20), ZoomRow(kLabel1x, 4)},
                  {Row(20, 40), ZoomRow(kLabel2x, 8)},
                  {Row(40, 62), ZoomRow(kLabel4x, 16)}},
                 chosen);
}

BitmapResource FillStyleOptions(int chosen)
{
    // The three boxes have one size, so only the painter tells the styles apart.
    return Panel({{Row(0, 20), CentredBox(28, 12, Outline)},
                  {Row(20, 40), CentredBox(28, 12, OutlineOnGrey)},
                  {Row(40, 62), CentredBox(28, 12, Solid)}},
                 chosen);
}

// Two columns of three, tested row by row, left to right.
BitmapResource FillToleranceOptions(int chosen)
{
    // With `chosen` at 3 the band from 20,20 to 40,40 is highlighted from 21,21 to 39,39.
    return Panel({{{0, 0, 20, 20}, Centred(kPercent0)},
                  {{20, 0, 40, 20}, Centred(kPercent5)},
                  {{0, 20, 20, 40}, Centred(kPercent10)},
                  {{20, 20, 40, 40}, Centred(kPercent15)},
                  {{0, 40, 20, 62}, Centred(kPercent25)},
                  {{20, 40, 40, 62}, Centred(kPercent50)}},
                 chosen);
}

BitmapResource EraserOptions(int chosen)
{
    // Box and band heights are all even, so each box sits exactly in the middle: 2 rows in 18
    // leave 8 above and 8 below.
    return Panel({{Row(0, 18), CentredBox(2, 2, Solid)},
                  {Row(18, 32), CentredBox(4, 4, Solid)},
                  {Row(32, 46), CentredBox(6, 6, Solid)},
                  {Row(46, 62), CentredBox(10, 10, Solid)}},
                 chosen);
}

BitmapResource BrushOptions(int chosen)
{
    const TextPixmap tips[4][3] = {
        {kRound3, kRound4, kRound8},
        {kSquare2, kSquare4, kSquare8},
        {kSlash2, kSlash4, kSlash8},
        {kBackslash2, kBackslash4, kBackslash8},
    };
    // These are edges, not widths, so each list has one entry more than there are columns or rows:
    // column 1 runs from 15 to 27.
    const LONG columns[] = {0, 15, 27, 40};
    const LONG rows[] = {0, 18, 32, 46, 62};
    std::vector<Choice> choices;
    // Going row by row makes the index row * 3 + column: `chosen` 5 is row 1, column 2, the tip
    // kSquare8. The brush ids in RegisterArtwork must follow the same order.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            choices.push_back({{columns[column], rows[row], columns[column + 1], rows[row + 1]},
                               Centred(tips[row][column])});
    return Panel(choices, chosen);
}

BitmapResource LineWidthOptions(int chosen)
{
    // Line and band heights are all odd, so the space left over divides evenly: 5 rows between 30
    // and 43 leave 4 above and 4 below.
    return Panel({{Row(0, 15), CentredBox(30, 1, Solid)},
                  {Row(15, 30), CentredBox(30, 3, Solid)},
                  {Row(30, 43), CentredBox(30, 5, Solid)},
                  {Row(43, 62), CentredBox(30, 7, Solid)}},
                 chosen);
}

BitmapResource AirbrushOptions(int chosen)
{
    // The two smaller sprays share the upper half as choices 0 and 1; the lower half is choice 2.
    return Panel({{{0, 0, 20, 31}, Centred(kSpraySmall)},
                  {{20, 0, 40, 31}, Centred(kSprayMedium)},
                  {{0, 31, 40, 62}, Centred(kSprayLarge)}},
                 chosen);
}

// The history keeps only the tiles a step announces before it draws, so a pixel a
// tool changes outside its announced rectangles could never be undone. Every freehand
// tool, at every size, on random strokes that run past the picture's edges.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tool_test_canvas.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/pen_tool.h"
#include "tools/smooth_tool.h"

namespace {

// Colours are stored row by row from y = 0, so pixel (x, y) sits at index y * width + x. The tests
// below index with their own literal widths, 48 and 70, which must match the pictures they create.
std::vector<COLORREF> Pixels(const CDIBSectionLiteEx& picture)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.push_back(picture.ReadPixel(x, y));
    return out;
}

// `make` builds a new tool on each call, so one entry can serve several strokes; `name` labels a
// failure.
struct Maker {
    std::string name;
    std::function<std::unique_ptr<CDrawTool>(CToolCanvas*)> make;
};

std::vector<Maker> Makers()
{
    std::vector<Maker> makers{{"pen", [](CToolCanvas* c) { return std::make_unique<CPenTool>(c, kRed); }}};
    // The lambdas capture the loop variable by value because they are called after this function
    // has returned.
    for (int size = 1; size <= 4; ++size)
        makers.push_back({"eraser " + std::to_string(size),
                          [size](CToolCanvas* c) { return std::make_unique<CEraseTool>(c, kRed, size); }});
    for (int shape = 1; shape <= 12; ++shape)
        makers.push_back({"brush " + std::to_string(shape),
                          [shape](CToolCanvas* c) { return std::make_unique<CBrushTool>(c, kRed, shape); }});
    for (int size = 1; size <= 3; ++size)
        makers.push_back({"airbrush " + std::to_string(size),
                          [size](CToolCanvas* c) { return std::make_unique<CAirTool>(c, kRed, size); }});
    for (int block : {2, 3, 5, 8})
        makers.push_back({"smooth " + std::to_string(block),
                          [block](CToolCanvas* c) { return std::make_unique<CSmoothTool>(c, block); }});
    return makers;
}

} // namespace

TEST(AnnouncedChange, EveryPixelAToolChangesWasAnnouncedFirst)
{
    // The fixed seed gives the same sequence each run. All tools draw from this one generator, so
    // adding or reordering a maker changes the points of those after it.
    std::mt19937 random(19);
    for (const Maker& maker : Makers()) {
        SCOPED_TRACE(maker.name);
        ToolCanvas canvas(48, 40);
        canvas.Pattern();
        // x runs from -6 to 53 and y from -6 to 45, so points fall up to six pixels outside each
        // edge of the 48 x 40 picture.
        auto point = [&] { return CPoint(int(random() % 60) - 6, int(random() % 52) - 6); };
        for (int stroke = 0; stroke < 6; ++stroke) {
            // The tool is new for each stroke but the canvas is kept, so later strokes draw over
            // earlier ones.
            std::unique_ptr<CDrawTool> tool = maker.make(&canvas.doc);
            CRect dirty;
            for (int step = 0; step < 8; ++step) {
                const std::vector<COLORREF> before = Pixels(canvas.Picture());
                // Cleared before each step, so a rectangle announced by an earlier step cannot
                // account for a pixel changed in this one.
                canvas.doc.m_announced.clear();
                const CPoint p = point();
                // Step 0 presses, steps 1 to 6 drag and step 7 releases, making one complete
                // stroke.
                if (step == 0)
                    tool->Down(dirty, p.x, p.y);
                else if (step == 7)
                    tool->Up(dirty, p.x, p.y);
                else
                    tool->Move(dirty, p.x, p.y);
                const std::vector<COLORREF> after = Pixels(canvas.Picture());
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 48; ++x) {
                        // Only a changed colour needs an announcement; announcing more than was
                        // changed passes.
                        if (before[y * 48 + x] == after[y * 48 + x])
                            continue;
                        bool announced = false;
                        // One containing rectangle is enough. PtInRect leaves out the right and
                        // bottom edges, so a rectangle ending at x = 8 covers x only up to 7.
                        for (const CRect& r : canvas.doc.m_announced)
                            announced = announced || r.PtInRect(POINT{x, y});
                        ASSERT_TRUE(announced)
                            << "stroke " << stroke << " step " << step << " pixel " << x << ", " << y;
                    }
            }
        }
    }
}

// The fill names each run before it paints it, at every depth the fill has a format
// for, on pictures of a few colours where the filled region is ragged.
TEST(AnnouncedChange, EveryPixelAFillChangesWasAnnouncedFirst)
{
    std::mt19937 random(7);
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDIBSectionLiteEx picture;
        DIBINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = 70;
        info.bmiHeader.biHeight = 45;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bits);
        // Up to 8 bits pixels are indexes into a colour table: entry 0 stays black from the zeroed
        // `info`, and entry 1 is white.
        if (bits <= 8) {
            info.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
            info.bmiHeader.biClrUsed = 2;
        }
        ASSERT_TRUE(picture.CreateFromInfo(&info, nullptr));
        // About three pixels in four become white, which breaks the regions up.
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 70; ++x)
                picture.WritePixel(x, y, random() % 4 ? kWhite : RGB(0, 0, 0));
        const std::vector<COLORREF> before = Pixels(picture);
        std::vector<CRect> announced;
        // Black and white are in every table; the fill paints the one the seed is not.
        const COLORREF paint = picture.ReadPixel(35, 20) == kWhite ? RGB(0, 0, 0) : kWhite;
        picture.FloodFill(35, 20, paint, [&](const RECT& r) { announced.push_back(r); });
        const std::vector<COLORREF> after = Pixels(picture);
        int changed = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 70; ++x) {
                if (before[y * 70 + x] == after[y * 70 + x])
                    continue;
                ++changed;
                bool named = false;
                for (const CRect& r : announced)
                    named = named || r.PtInRect(POINT{x, y});
                ASSERT_TRUE(named) << x << ", " << y;
            }
        // Without a changed pixel the loop above would check nothing and still pass.
        EXPECT_GT(changed, 0);
    }
}

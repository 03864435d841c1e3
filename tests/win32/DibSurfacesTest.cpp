// The Windows surfaces at DPI ratios 1, 1.25, 1.5 and 2: boxes and copies land on the
// device edges round(v * ratio) with exact colours, text is the game's face in its
// colour, drawn at the device's size and inside its line, pictures come from WIC with
// exact colours and from their 2x drawing above ratio 1, and every capped or lying
// file is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "GameFiles.h"
#include "TempFolder.h"
#include "platform/PictureHeader.h"
#include "platform/win32/DibSurfaces.h"
#include "platform/win32/GameFonts.h"

namespace {

using platform::Colour;
using platform::DibSurfaces;
using platform::Surface;

// Red sits in the low byte, so the web-style value 0xFF0000 means blue here. The picture tests use
// the same order: 0x92A678 is red 0x78, green 0xA6, blue 0x92.
constexpr Colour kRed = 0x0000FF;  // 0x00BBGGRR
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

// A default Box is all zeros and so counts as empty; a bare {} in the case tables below therefore
// means that nothing may be drawn.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; empty when left >= right
    bool Empty() const { return left >= right || top >= bottom; }
};

// Device pixels of the surface that differ from `background`, as a box.
Box ChangedArea(const DibSurfaces& s, Surface surface, Colour background) {
    // The box starts inside out, with left at the width and right at 0, so the first differing
    // pixel pulls in all four sides. A lone pixel at (3, 5) gives {3, 5, 4, 6}. If no pixel
    // differs, left stays at or beyond right and Empty() is true.
    Box area{s.DeviceWidth(surface), s.DeviceHeight(surface), 0, 0};
    for (int y = 0; y < s.DeviceHeight(surface); ++y)
        for (int x = 0; x < s.DeviceWidth(surface); ++x)
            if (s.DevicePixel(surface, x, y) != background) {
                area.left = std::min(area.left, x);
                area.top = std::min(area.top, y);
                area.right = std::max(area.right, x + 1);
                area.bottom = std::max(area.bottom, y + 1);
            }
    return area;
}

// Only exact matches count. The blended pixels on the edge of a glyph are left out, so for text
// this measures the solid inside of the strokes.
int CountPixels(const DibSurfaces& s, Surface surface, Colour colour) {
    int count = 0;
    for (int y = 0; y < s.DeviceHeight(surface); ++y)
        for (int x = 0; x < s.DeviceWidth(surface); ++x) count += s.DevicePixel(surface, x, y) == colour;
    return count;
}

class SurfaceTest : public ::testing::Test {
protected:
    // The face is added in the base constructor, so it is there before RatioTest or a test body
    // builds a DibSurfaces from these fonts.
    SurfaceTest() { fonts.AddFace(win32_test::GameFontPath()); }
    // Declared before fonts, so COM is started first and ended last. The surfaces, made in a
    // derived class or a test body, are gone before either of them, which keeps COM alive for all
    // their picture loading.
    win32_test::ComThread com;
    platform::GameFonts fonts;
};

class RatioTest : public SurfaceTest, public ::testing::WithParamInterface<double> {
protected:
    RatioTest() : surfaces(fonts, GetParam()) {}
    // Rounds halves up: at 1.25, 97 gives 121.25 and so 121, while 98 gives 122.5 and so 123.
    // Tests must convert both edges of a box this way and never scale its width, because the
    // device width depends on where the box stands.
    int Edge(int logical) const { return static_cast<int>(std::floor(logical * GetParam() + 0.5)); }
    // The changed device pixels are exactly the logical box, put on the device's edges.
    void ExpectOnDeviceEdges(const Box& changed, const Box& logical) const {
        EXPECT_EQ(changed.left, Edge(logical.left));
        EXPECT_EQ(changed.top, Edge(logical.top));
        EXPECT_EQ(changed.right, Edge(logical.right));
        EXPECT_EQ(changed.bottom, Edge(logical.bottom));
    }
    DibSurfaces surfaces;
};

TEST_P(RatioTest, SurfacesStartAtTheirSizesInDevicePixels) {
    const struct {
        Surface surface;
        int width, height;
        Colour colour;
    } cases[] = {
        {Surface::Canvas, 464, 250, kWhite},
        {Surface::PicBack, 40, 30, kWhite},
        {Surface::Window, 480, 405, 0xC0FFC0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        EXPECT_EQ(surfaces.LogicalWidth(c.surface), c.width);
        EXPECT_EQ(surfaces.LogicalHeight(c.surface), c.height);
        // At ratio 1.25 the canvas height 250 becomes 312.5 and so 313, while the window height
        // 405 becomes 506.25 and so 506.
        EXPECT_EQ(surfaces.DeviceWidth(c.surface), Edge(c.width));
        EXPECT_EQ(surfaces.DeviceHeight(c.surface), Edge(c.height));
        // ChangedArea looks at the whole device surface, so a last row or column left unfilled by
        // the rounding would show up here.
        EXPECT_TRUE(ChangedArea(surfaces, c.surface, c.colour).Empty());
    }
}

TEST_P(RatioTest, BoxesCoverTheirDeviceEdgesExactlyAndAreCutAtTheSurface) {
    // The one-pixel column shows why edges matter: at 1.25 it runs from 121 to 123 and is two
    // device pixels wide, though 1 * 1.25 alone would round to 1. The upside-down box must draw
    // nothing; its corners are not swapped.
    const struct {
        const char* name;
        int x1, y1, x2, y2;
        Box expected;  // logical; cut at the canvas
    } cases[] = {
        {"inside", 3, 5, 97, 61, {3, 5, 97, 61}},
        {"one pixel wide", 97, 5, 98, 61, {97, 5, 98, 61}},
        {"over the top-left corner", -10, -4, 7, 9, {0, 0, 7, 9}},
        {"over the bottom-right corner", 450, 240, 600, 400, {450, 240, 464, 250}},
        {"wholly outside", 470, 0, 500, 10, {}},
        {"empty", 20, 20, 20, 40, {}},
        {"upside down", 30, 30, 10, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiping first keeps the box of an earlier case out of this measurement.
        surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        surfaces.FillBox(Surface::Canvas, c.x1, c.y1, c.x2, c.y2, kBlue);
        const Box changed = ChangedArea(surfaces, Surface::Canvas, kWhite);
        if (c.expected.Empty()) {
            EXPECT_TRUE(changed.Empty());
            continue;
        }
        ExpectOnDeviceEdges(changed, c.expected);
        // The changed area is only a bounding box. Finding as many pure blue pixels as it has room
        // for proves there are no holes and no blended edges. At 1.5 the first case runs from (5,
        // 8) to (146, 92), which is 141 * 84 = 11844 pixels.
        const int area = (changed.right - changed.left) * (changed.bottom - changed.top);
        EXPECT_EQ(CountPixels(surfaces, Surface::Canvas, kBlue), area) << "the box is one exact colour";
    }
}

TEST_P(RatioTest, CopiesKeepSourceAndDestinationPairedWhenCut) {
    // A holder of three stripes, copied so that each case cuts a different side.
    surfaces.ResizeSurface(Surface::PicBack, 30, 10);
    surfaces.FillBox(Surface::PicBack, 0, 0, 10, 10, kRed);
    surfaces.FillBox(Surface::PicBack, 10, 0, 20, 10, kGreen);
    surfaces.FillBox(Surface::PicBack, 20, 0, 30, 10, kBlue);
    // What is cut from one side of the copy must be cut from the other too. With sx = -5, five
    // source columns are missing, so red starts at 105 instead of 100, green at 115 and blue at
    // 125, and the end stays at 130. With dx = -12, red is gone, green keeps its last 8 columns
    // from 0, and blue starts at 8.
    const struct {
        const char* name;
        int sx, sy, w, h, dx, dy;
        // The logical canvas pixel that must hold each colour (x), or -1.
        int redAt, greenAt, blueAt;
        Box area;
    } cases[] = {
        {"whole", 0, 0, 30, 10, 100, 50, 100, 110, 120, {100, 50, 130, 60}},
        {"source before its left edge", -5, 0, 30, 10, 100, 50, 105, 115, 125, {105, 50, 130, 60}},
        {"past the source's right edge", 15, 0, 40, 10, 100, 50, -1, 100, 105, {100, 50, 115, 60}},
        {"destination before the canvas", 0, 0, 30, 10, -12, 0, -1, 0, 8, {0, 0, 18, 10}},
        {"destination past the canvas", 0, 0, 30, 10, 454, 240, 454, -1, -1, {454, 240, 464, 250}},
        {"nothing left", 0, 0, 30, 10, 464, 0, -1, -1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        surfaces.CopyBlock(Surface::PicBack, c.sx, c.sy, c.w, c.h, Surface::Canvas, c.dx, c.dy);
        const Box changed = ChangedArea(surfaces, Surface::Canvas, kWhite);
        if (c.area.Empty()) {
            EXPECT_TRUE(changed.Empty());
            continue;
        }
        ExpectOnDeviceEdges(changed, c.area);
        // One device pixel below the top edge, so the sample lies inside the copied rows at all
        // the ratios tested.
        const int middle = Edge(c.area.top) + 1;
        // Each colour is sampled one device pixel right of where its stripe starts. The narrowest
        // visible stripe is 5 logical pixels wide, so the sample cannot slip into the next one.
        for (const auto& [at, colour] : {std::pair{c.redAt, kRed}, {c.greenAt, kGreen}, {c.blueAt, kBlue}}) {
            if (at >= 0) {
                EXPECT_EQ(surfaces.DevicePixel(Surface::Canvas, Edge(at) + 1, middle), colour) << at;
            }
        }
    }
}

TEST_P(RatioTest, ACopyWithinOneSurfaceReadsTheAreaAsItWasBefore) {
    surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
    surfaces.FillBox(Surface::Canvas, 10, 10, 20, 20, kRed);
    surfaces.FillBox(Surface::Canvas, 20, 10, 30, 20, kBlue);
    // Moved right by half its width: the red half lands where the blue one was.
    surfaces.CopyBlock(Surface::Canvas, 10, 10, 20, 10, Surface::Canvas, 20, 10);
    // Columns 10 to 20 lie outside the destination, so the copy must leave their red as it was.
    EXPECT_EQ(surfaces.DevicePixel(Surface::Canvas, Edge(15), Edge(15)), kRed);
    EXPECT_EQ(surfaces.DevicePixel(Surface::Canvas, Edge(25), Edge(15)), kRed);
    // This is the pixel that gives away a careless copy. It takes its colour from 25, which the
    // same copy overwrites with the red from 15; reading after that write would put red here
    // instead of blue.
    EXPECT_EQ(surfaces.DevicePixel(Surface::Canvas, Edge(35), Edge(15)), kBlue);
}

TEST_P(RatioTest, TextInksInItsColourInsideTheBoxOfItsInkAtRatioOne) {
    // The reference for the measurements: the same text on a surface at ratio 1, whatever ratio
    // the test itself runs at.
    DibSurfaces single(fonts, 1);
    const struct {
        const char* name;
        std::u32string text;
        int x, y;
        platform::Font font;
        Colour colour;
    } cases[] = {
        {"the game's 18 pt line", U"計算結果比べ", 20, 30, {24, true, false}, kRed},
        {"the symbols of game 4", U"○◎△▽◇☆＃＄％＆①②③", 4, 100, {24, true, false}, kBlue},
        {"the big figures", U"＜＝＞", 100, 120, {96, true, false}, kBlack},
        {"12 pt plain", U"Zentrova 0.84", 300, 10, {16, false, false}, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        single.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        single.DrawText(Surface::Canvas, c.x, c.y, c.text, c.font, c.colour);
        surfaces.DrawText(Surface::Canvas, c.x, c.y, c.text, c.font, c.colour);
        const Box one = ChangedArea(single, Surface::Canvas, kWhite);
        const Box here = ChangedArea(surfaces, Surface::Canvas, kWhite);
        ASSERT_FALSE(one.Empty());
        // Both boxes must hold ink before they are compared. An empty one has its left at the
        // surface's width and its right at 0, and would pass the four containment checks that
        // follow.
        ASSERT_FALSE(here.Empty());
        // Inside the ink of ratio 1 put on the device's edges, so every wipe of it
        // at ratio 1 covers it; and not a pixel smaller than it either.
        EXPECT_GE(here.left, Edge(one.left));
        EXPECT_GE(here.top, Edge(one.top));
        EXPECT_LE(here.right, Edge(one.right));
        EXPECT_LE(here.bottom, Edge(one.bottom));
        // Drawn at the device's size and on the same columns, not a pixel or two
        // of ratio 1 short on any side.
        EXPECT_LE(here.left, Edge(one.left) + Edge(2));
        // The slack Edge(2) is 2, 3, 3 and 4 device pixels at the ratios 1, 1.25, 1.5 and 2.
        EXPECT_LE(here.top, Edge(one.top) + Edge(2));
        EXPECT_GE(here.right, Edge(one.right) - Edge(2));
        EXPECT_GE(here.bottom, Edge(one.bottom) - Edge(2));
        // In the colour asked: the solid inside of the strokes is that colour exactly.
        EXPECT_GT(CountPixels(surfaces, Surface::Canvas, c.colour), CountPixels(single, Surface::Canvas, c.colour) / 2);
    }
}

TEST_P(RatioTest, WhatIsDrawnStaysInPlaceWhenTheRatioChanges) {
    // Drawn at ratio 1, then moved to another screen: every surface keeps its logical
    // size and its drawing where it was, until the game draws it again.
    DibSurfaces moved(fonts, 1);
    moved.FillBox(Surface::Canvas, 100, 50, 200, 150, kBlue);
    moved.ResizeSurface(Surface::PicBack, 60, 20);
    // Only the left half is painted. The holder has grown from 40 to 60 wide, so the white
    // expected at x = 50 also shows that the added part starts out white.
    moved.FillBox(Surface::PicBack, 0, 0, 30, 20, kRed);
    // In the run at ratio 1 this sets the ratio already in force, which must leave sizes and
    // drawings alone as well.
    moved.SetRatio(GetParam());
    // Canvas and PicBack are each sampled once inside the drawing and once in the background, so a
    // picture that was lost, shifted far or smeared over the surface fails at one of the two.
    const struct {
        Surface surface;
        int width, height;
        int x, y;  // a logical pixel well inside the drawing
        Colour colour;
    } cases[] = {
        {Surface::Canvas, 464, 250, 150, 100, kBlue},
        {Surface::Canvas, 464, 250, 300, 100, kWhite},
        {Surface::PicBack, 60, 20, 10, 10, kRed},
        {Surface::PicBack, 60, 20, 50, 10, kWhite},
        {Surface::Window, 480, 405, 240, 200, 0xC0FFC0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        EXPECT_EQ(moved.LogicalWidth(c.surface), c.width);
        EXPECT_EQ(moved.DeviceWidth(c.surface), Edge(c.width));
        EXPECT_EQ(moved.DeviceHeight(c.surface), Edge(c.height));
        EXPECT_EQ(moved.DevicePixel(c.surface, Edge(c.x), Edge(c.y)), c.colour);
    }
}

// These ratios are exact in binary, so Edge meets true halves such as 10 * 1.25 = 12.5 and rounds
// them up reliably. A ratio like 1.1 has no exact double, and a product could fall on either side
// of a half.
INSTANTIATE_TEST_SUITE_P(Ratios, RatioTest, ::testing::Values(1.0, 1.25, 1.5, 2.0));

TEST_F(SurfaceTest, AtRatioTwoTextIsDrawnAtTheDevicesSizeNotEnlargedFromRatioOne) {
    // A 16 px line at ratio 2 inks what the face draws at 32 px: the same pixels, up
    // to a device pixel of placement. Its ratio-1 drawing enlarged would share few
    // of its ink pixels with that (blocky or blurred edges).
    DibSurfaces doubled(fonts, 2);
    DibSurfaces single(fonts, 1);
    doubled.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
    single.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
    doubled.DrawText(Surface::Canvas, 10, 10, U"計算結果比べ", {16, false, false}, kBlack);
    // Position and size are both doubled by hand, from (10, 10) at 16 px to (20, 20) at 32 px, so
    // the two drawings should land on the same device pixels.
    single.DrawText(Surface::Canvas, 20, 20, U"計算結果比べ", {32, false, false}, kBlack);
    const Box ink = ChangedArea(single, Surface::Canvas, kWhite);
    ASSERT_FALSE(ink.Empty());
    double best = 0;
    // Tries the nine placements within one pixel and keeps the best, so a difference in rounding
    // the position does not count as a difference in shape.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int inked = 0, same = 0;
            // The margin of two pixels also takes in ink that the doubled drawing puts just
            // outside the reference's box; such pixels count as inked but not the same and lower
            // the share.
            for (int y = ink.top - 2; y < ink.bottom + 2; ++y)
                for (int x = ink.left - 2; x < ink.right + 2; ++x) {
                    const Colour big = single.DevicePixel(Surface::Canvas, x, y);
                    const Colour here = doubled.DevicePixel(Surface::Canvas, x + dx, y + dy);
                    // Pixels white in both are left out, since the large shared background would
                    // otherwise push the share close to 1 whatever the glyphs look like.
                    if (big == kWhite && here == kWhite) continue;
                    ++inked;
                    same += big == here;
                }
            // The division is sound because ink is not empty: at least one pixel in the range
            // differs from white, so inked is at least 1.
            best = std::max(best, static_cast<double>(same) / inked);
        }
    EXPECT_GT(best, 0.9) << "share of ink pixels equal to the face's own drawing at the device's size";
}

TEST_F(SurfaceTest, TheFaceIsIPAGothicWithHalfAndFullWidthColumns) {
    ASSERT_TRUE(fonts.HasFace()) << win32_test::GameFontPath();
    HDC dc = CreateCompatibleDC(nullptr);
    const struct {
        int pixels;
        bool bold;
    } cases[] = {{16, true}, {24, true}, {24, false}, {48, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        const HGDIOBJ before = SelectObject(dc, fonts.Get(c.pixels, c.bold));
        wchar_t face[LF_FACESIZE] = {};
        // GDI quietly picks another face when the one asked for is not available, so a font handle
        // proves nothing. The name of the face really selected has to be read back.
        GetTextFaceW(dc, LF_FACESIZE, face);
        EXPECT_STREQ(face, platform::kGameFontFace);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        EXPECT_EQ(metrics.tmWeight, c.bold ? FW_BOLD : FW_NORMAL);
        SIZE ascii{}, full{};
        GetTextExtentPoint32W(dc, L"0123456789", 10, &ascii);
        GetTextExtentPoint32W(dc, L"計算＃○", 4, &full);
        // GDI's synthetic bold adds a pixel to each character's advance.
        const int extra = c.bold ? 1 : 0;
        // At 16 px bold, ten digits take 10 * (8 + 1) = 90 pixels and four full-width characters 4
        // * (16 + 1) = 68. At 24 px plain the same texts take 120 and 96.
        EXPECT_EQ(ascii.cx, 10 * (c.pixels / 2 + extra));
        EXPECT_EQ(full.cx, 4 * (c.pixels + extra));
        // GDI cannot delete a font while a device context has it selected, so the original object
        // goes back before the context is deleted.
        SelectObject(dc, before);
    }
    DeleteDC(dc);
}

TEST_F(SurfaceTest, BoldInksMoreThanPlainAndItalicLeans) {
    DibSurfaces surfaces(fonts);
    // Each call wipes the canvas before drawing, so the count of solid black and the box belong to
    // one style alone.
    auto inked = [&](platform::Font font) {
        surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        surfaces.DrawText(Surface::Canvas, 10, 10, U"脳力測定", font, kBlack);
        return std::pair{CountPixels(surfaces, Surface::Canvas, kBlack), ChangedArea(surfaces, Surface::Canvas, kWhite)};
    };
    const auto [plain, plainBox] = inked({24, false, false});
    const auto [bold, boldBox] = inked({24, true, false});
    const auto [italic, italicBox] = inked({24, false, true});
    // Bold must have more than a quarter more solid black than plain; a pixel or two of difference
    // is not enough.
    EXPECT_GT(bold, plain * 5 / 4);
    EXPECT_NE(italicBox.right, plainBox.right);
    // Without this, a plain text that drew nothing would still let the bold comparison pass.
    EXPECT_GT(plain, 0);
    EXPECT_GT(italic, 0);
}

TEST_F(SurfaceTest, BoldTextKeepsThePlainFacesColumns) {
    // Half-width characters advance px / 2, full-width ones px, bold or not, so that
    // the game's lines and grids stand where their layout puts them.
    DibSurfaces surfaces(fonts);
    const struct {
        const char* name;
        std::u32string text;
        int pixels;
        int advance;  // of the whole line
    } cases[] = {
        {"full width, 18 pt", U"＃＃＃＃＃＃＃＃＃＃＃＃", 24, 12 * 24},
        {"half width, 18 pt", U"############", 24, 12 * 12},
        {"full width, 12 pt", U"計算計算計算計算計算", 16, 10 * 16},
        {"full width, 72 pt", U"＝＝＝＝", 96, 4 * 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the right edge of the ink for text starting at x = 4. No advance can be read from
        // the surface, so where the last stroke ends stands in for it.
        auto inkRight = [&](bool bold) {
            surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
            surfaces.DrawText(Surface::Canvas, 4, 10, c.text, {c.pixels, bold, false}, kBlack);
            return ChangedArea(surfaces, Surface::Canvas, kWhite).right;
        };
        const int plain = inkRight(false);
        const int bold = inkRight(true);
        EXPECT_LE(plain, 4 + c.advance);
        // The last glyph may leave some of its cell blank, up to half the pixel size. Twelve
        // full-width characters at 24 px advance 288, so the ink must end between 280 and 292.
        EXPECT_GE(plain, 4 + c.advance - c.pixels / 2);
        EXPECT_GE(bold, plain);
        // The integer division allows 1 pixel at 16 px, 2 at 24 px and 5 at 96 px. GDI's extra
        // pixel per bold character would push the twelfth character 11 pixels to the right and
        // break the limit at 24 px.
        EXPECT_LE(bold, plain + 1 + c.pixels / 24) << "bold only widens the last stroke";
    }
}

TEST_F(SurfaceTest, TextStaysInsideItsLineAndIsCutAtTheSurface) {
    DibSurfaces surfaces(fonts);
    // The allowed rows are the line's own 24 pixels, cut at the canvas: y = 240 leaves only 10 of
    // them. The four characters are about 96 wide, so a start at -30 still shows ink and one at
    // -400 does not. The last case is close to the limits of int, and its position must not wrap
    // round onto the canvas.
    const struct {
        const char* name;
        int x, y;
        Box within;  // logical: where ink may be
        bool inks;
    } cases[] = {
        {"in the middle", 100, 100, {100, 100, 464, 124}, true},
        {"over the left edge", -30, 50, {0, 50, 464, 74}, true},
        {"over the bottom edge", 100, 240, {100, 240, 464, 250}, true},
        {"left of the surface", -400, 50, {}, false},
        {"below the surface", 10, 250, {}, false},
        {"far away", 2000000000, -2000000000, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surfaces.FillBox(Surface::Canvas, 0, 0, 464, 250, kWhite);
        surfaces.DrawText(Surface::Canvas, c.x, c.y, U"◎Ｑｇ計", {24, true, false}, kBlack);
        const Box ink = ChangedArea(surfaces, Surface::Canvas, kWhite);
        EXPECT_EQ(!ink.Empty(), c.inks);
        // An empty box has no edges worth comparing, and ink where none belongs has already been
        // reported by the check above.
        if (ink.Empty() || !c.inks) continue;
        EXPECT_GE(ink.left, c.within.left);
        EXPECT_GE(ink.top, c.within.top);
        EXPECT_LE(ink.right, c.within.right);
        EXPECT_LE(ink.bottom, c.within.bottom);
    }
}

// ---- Pictures ----

struct PicturePixel {
    // Device pixels, not logical ones: they go straight to DevicePixel, so at ratio 2 the middle
    // of the 460 x 250 title picture is (460, 250).
    int x, y;
    Colour colour;  // as ImageMagick reads the file, in 0x00BBGGRR
};

TEST_F(SurfaceTest, TheTitlePictureDecodesWithExactColoursAndPicBackTakesItsSize) {
    DibSurfaces surfaces(fonts);
    ASSERT_TRUE(surfaces.LoadPicture(win32_test::GamePicture("title.gif")));
    EXPECT_EQ(surfaces.LogicalWidth(Surface::PicBack), 460);
    EXPECT_EQ(surfaces.LogicalHeight(Surface::PicBack), 250);
    // The last sample is the bottom-right pixel of the 460 x 250 picture, so a decode that stops
    // early or comes up a row short does not pass.
    const PicturePixel pixels[] = {{0, 0, 0xC0FFC0}, {230, 125, 0x92A678}, {100, 60, 0xD3EED2}, {459, 249, 0xC0FFC0}};
    for (const auto& p : pixels) EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(SurfaceTest, AtRatioTwoThePictureComesFromItsDoubleSizeDrawing) {
    DibSurfaces surfaces(fonts, 2);
    ASSERT_TRUE(surfaces.LoadPicture(win32_test::GamePicture("title.gif")));
    // The logical size stays that of the ordinary picture, so the game's coordinates hold at
    // either ratio; only the device size doubles.
    EXPECT_EQ(surfaces.LogicalWidth(Surface::PicBack), 460);
    EXPECT_EQ(surfaces.DeviceWidth(Surface::PicBack), 920);
    EXPECT_EQ(surfaces.DeviceHeight(Surface::PicBack), 500);
    // (460, 250) is white in the 2x file, where the 1x one blown up would show 0x92A678.
    const PicturePixel pixels[] = {{0, 0, 0xC0FFC0}, {460, 250, 0xFFFFFF}, {200, 120, 0xD3EED2}, {919, 499, 0xC0FFC0}};
    for (const auto& p : pixels) EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, p.x, p.y), p.colour) << p.x << "," << p.y;
}

// A 2 x 1 GIF: one red pixel, one transparent.
std::string SmallGif(unsigned width = 2, unsigned height = 1) {
    std::string gif = "GIF89a";
    // Width and height go in low byte first, as GIF stores them. They change only the size the
    // header claims; the image block below stays 2 x 1, so a test can make a file that lies about
    // its size.
    gif += {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8), static_cast<char>(height & 0xFF),
            static_cast<char>(height >> 8)};
    // The length is given because these literals contain zero bytes; without it the string would
    // end at the first one.
    gif += std::string("\x80\x00\x00", 3);                          // a global table of two colours
    gif += std::string("\xFF\x00\x00\x00\x00\x00", 6);              // red, black
    gif += std::string("\x21\xF9\x04\x01\x00\x00\x01\x00", 8);      // colour 1 is transparent
    gif += std::string("\x2C\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);  // the image: 2 x 1 at (0, 0)
    gif += std::string("\x02\x02\x44\x0A\x00\x3B", 6);              // LZW: 0, 1; end; trailer
    return gif;
}

TEST_F(SurfaceTest, TransparentPixelsShowTheHoldersWhite) {
    TempFolder folder;
    DibSurfaces surfaces(fonts);
    ASSERT_TRUE(surfaces.LoadPicture(folder.Write(L"small.gif", SmallGif())));
    EXPECT_EQ(surfaces.LogicalWidth(Surface::PicBack), 2);
    EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 0, 0), kRed);
    // The transparent entry is black in the colour table, so a loader that ignored transparency
    // would show black here.
    EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 1, 0), kWhite);
}

TEST_F(SurfaceTest, UnusableFilesLeaveThePictureHolderAsItWas) {
    TempFolder folder;
    std::string tooLarge = SmallGif();
    // The padding goes after a complete GIF, so the picture data stays valid and the file's size
    // alone decides. One byte more than the cap is refused, while a file of exactly the cap must
    // load.
    tooLarge.resize(static_cast<std::size_t>(platform::kMaxPictureBytes) + 1, '\0');
    std::string atTheCap = SmallGif();
    atTheCap.resize(static_cast<std::size_t>(platform::kMaxPictureBytes), '\0');
    const struct {
        const char* name;
        std::string path;
        bool loads;
    } cases[] = {
        {"missing", folder.Path(L"none.gif"), false},
        {"a folder", folder.Folder(L"pic.gif"), false},
        {"over the cap", folder.Write(L"huge.gif", tooLarge), false},
        {"at the cap", folder.Write(L"full.gif", atTheCap), true},
        {"a GIF claiming more than the side cap", folder.Write(L"wide.gif", SmallGif(platform::kMaxPictureSide + 1, 1)), false},
        {"a GIF cut short", folder.Write(L"cut.gif", SmallGif().substr(0, 20)), false},
        {"not a picture", folder.Write(L"text.gif", "just some text, no picture at all"), false},
        {"empty", folder.Write(L"empty.gif", ""), false},
        {"a Japanese name", folder.Write(L"ゲーム画像.gif", SmallGif()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurfaces surfaces(fonts);
        // A size and colour that no test file has: the GIFs here are red and 2 x 1. If the holder
        // is still 7 wide with blue in its last pixel, the refused file changed neither its size
        // nor its drawing.
        surfaces.ResizeSurface(Surface::PicBack, 7, 5);
        surfaces.FillBox(Surface::PicBack, 0, 0, 7, 5, kBlue);
        EXPECT_EQ(surfaces.LoadPicture(c.path), c.loads);
        if (c.loads) {
            EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 0, 0), kRed);
        } else {
            EXPECT_EQ(surfaces.LogicalWidth(Surface::PicBack), 7);
            EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 6, 4), kBlue);
        }
    }
}

TEST_F(SurfaceTest, ADoubleSizeFileOfTheWrongSizeGivesWayToThePictureItself) {
    TempFolder folder;
    const std::string path = folder.Write(L"pic.gif", SmallGif());
    // The double of a 2 x 1 picture would be 4 x 2, and this file claims 3 x 1. It must be passed
    // over without making the whole load fail.
    folder.Write(L"pic@2x.gif", SmallGif(3, 1));
    DibSurfaces surfaces(fonts, 2);
    ASSERT_TRUE(surfaces.LoadPicture(path));
    // The 1x pixels, blown up: red on the left, the holder's white on the right.
    EXPECT_EQ(surfaces.DeviceWidth(Surface::PicBack), 4);
    EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 0, 0), kRed);
    // The bottom-right device pixel of the 4 x 2 result belongs to the second logical pixel, the
    // transparent one, so it shows the holder's white.
    EXPECT_EQ(surfaces.DevicePixel(Surface::PicBack, 3, 1), kWhite);
}

// ---- The face's file ----

TEST_F(SurfaceTest, OnlyAReadableFontFileUnderTheCapIsAdded) {
    TempFolder folder;
    const struct {
        const char* name;
        std::string path;
        bool added;
    } cases[] = {
        {"the game's face", win32_test::GameFontPath(), true},
        {"missing", folder.Path(L"none.ttf"), false},
        {"a folder", folder.Folder(L"fonts.ttf"), false},
        {"not a font", folder.Write(L"text.ttf", "no font in here"), false},
        {"empty", folder.Write(L"empty.ttf", ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new GameFonts for each case. The fixture's own already has the face, and one shared
        // between cases would keep HasFace() true after the first.
        platform::GameFonts other;
        EXPECT_EQ(other.AddFace(c.path), c.added);
        EXPECT_EQ(other.HasFace(), c.added);
    }
}

}  // namespace

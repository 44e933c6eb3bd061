/*
 * Tests QtCanvas, the platform Canvas drawn through a QPainter, by painting into QImages and
 * reading the pixels back. The paint helper gives each test a white image and a canvas bound to
 * its painter. pixel turns an image pixel into a platform Color, and rowsOf and colourRowsOf print
 * a region as text, so a failed shape comparison shows the picture. The tests fix pixel-exact
 * rules: rectangles and ellipses end one short of right and bottom, lines and polylines leave out
 * their last point, and text cells start at the given point. They also cover stretched images,
 * dashed pens and repaint areas that confine drawing to their rectangles.
 */
#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

namespace {

using platform::Color;
using platform::rgb;

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);

// A white picture, painted through a QtCanvas by `draw`.
template <class Draw>
QImage paint(Draw draw, int width = 40, int height = 40) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied); // as widget back buffers often are
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QtCanvas canvas(painter);
    draw(canvas);
    // The painter is ended before the image is returned, so every stroke is in the returned
    // picture.
    painter.end();
    return image;
}

Color pixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    // Alpha is dropped, so comparisons see only red, green and blue.
    return rgb(c.red(), c.green(), c.blue());
}

// Rows of the picture as strings, '#' for a pixel that is not white: easy to read when a test fails.
std::string rowsOf(const QImage& image, int left, int top, int right, int bottom) {
    std::string rows;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) rows += pixel(image, x, y) == kWhite ? '.' : '#';
        rows += '\n';
    }
    return rows;
}

TEST(QtCanvas, WidePenRectanglesAndPixelsAreTheSameStraightIntoTheImageAsThroughThePainter) {
    // The scene pairs pen widths 1 to 4 with rectangle sizes 1 to 6, so each combination of thin
    // or wide outline and small rectangle appears once. A dashed outline, set pixels, a fill and
    // an ellipse complete it.
    auto scene = [](platform::Canvas& c) {
        c.selectBrush({platform::Brush::Style::Solid, rgb(200, 220, 240)});
        for (int width = 1; width <= 4; ++width) {
            c.selectPen({platform::Pen::Style::Solid, width, rgb(10 * width, 80, 0)});
            for (int size = 1; size <= 6; ++size)
                c.rectangle(4 + 12 * size, 6 * width, 4 + 12 * size + size, 6 * width + size);
        }
        c.selectPen({platform::Pen::Style::Dash, 1, rgb(0, 0, 200)});
        c.rectangle(4, 40, 30, 46);
        c.setPixel(90, 50, rgb(150, 0, 0));
        c.setPixel(-1, 50, rgb(150, 0, 0)); // outside: nothing
        c.fillRect({95, 40, 120, 44}, rgb(1, 2, 3));
        c.ellipse(60, 36, 80, 52);
    };
    const QImage direct = paint(scene, 130, 60);
    // A clip makes the canvas go through the paint engine.
    QImage engine(130, 60, QImage::Format_ARGB32_Premultiplied);
    engine.fill(Qt::white);
    {
        QPainter painter(&engine);
        painter.setClipRect(engine.rect());
        platform::QtCanvas canvas(painter);
        scene(canvas);
    }
    // The text rows give a readable failure, and the QImage comparison then checks the exact
    // colours.
    EXPECT_EQ(rowsOf(direct, 0, 0, 130, 60), rowsOf(engine, 0, 0, 130, 60));
    EXPECT_TRUE(direct == engine);

    // A 2 by 2 rectangle in a 3-pixel pen is a 4 by 4 block, as the point marks of the light curve are.
    const QImage mark = paint([](platform::Canvas& c) {
        c.selectPen({platform::Pen::Style::Solid, 3, kBlack});
        // The window starts at 6, so the block spans pixels 8 to 11. That is the 2 by 2 rectangle
        // on 9 and 10, widened by one pixel on each side.
        c.rectangle(9, 9, 11, 11);
    });
    EXPECT_EQ(rowsOf(mark, 6, 6, 14, 14), "........\n"
                                          "........\n"
                                          "..####..\n"
                                          "..####..\n"
                                          "..####..\n"
                                          "..####..\n"
                                          "........\n"
                                          "........\n");
}

TEST(QtCanvas, OnePixelRectangleCoversLeftToRightMinusOne) {
    QImage image = paint([](platform::Canvas& c) {
        // Only the brush is set, so the black edges come from the default pen, and the null brush
        // leaves only the outline.
        c.selectBrush({platform::Brush::Style::Null});
        c.rectangle(10, 10, 20, 20);
    });
    for (int i = 10; i <= 19; ++i) {
        EXPECT_EQ(pixel(image, i, 10), kBlack) << "top edge at x " << i;
        EXPECT_EQ(pixel(image, i, 19), kBlack) << "bottom edge at x " << i;
        EXPECT_EQ(pixel(image, 10, i), kBlack) << "left edge at y " << i;
        EXPECT_EQ(pixel(image, 19, i), kBlack) << "right edge at y " << i;
    }
    // Pixel 20 stays white because right and bottom are exclusive.
    EXPECT_EQ(pixel(image, 20, 15), kWhite);
    EXPECT_EQ(pixel(image, 15, 20), kWhite);
    EXPECT_EQ(pixel(image, 9, 15), kWhite);
    EXPECT_EQ(pixel(image, 15, 15), kWhite) << "null brush leaves the inside";
}

TEST(QtCanvas, RectangleFillsInsideWithBrushAndSwappedCornersAreNormalised) {
    const Color red = rgb(255, 0, 0);
    QImage image = paint([&](platform::Canvas& c) {
        c.selectBrush({platform::Brush::Style::Solid, red});
        // Corners 20,20 to 10,10 are treated as 10,10 to 20,20, so the edges still fall on 10 and
        // 19 and the inside takes the brush.
        c.rectangle(20, 20, 10, 10);
    });
    EXPECT_EQ(pixel(image, 15, 15), red);
    EXPECT_EQ(pixel(image, 10, 10), kBlack);
    EXPECT_EQ(pixel(image, 19, 19), kBlack);
    EXPECT_EQ(pixel(image, 20, 20), kWhite);
}

TEST(QtCanvas, NullPenRectangleIsOnlyTheFill) {
    const Color blue = rgb(0, 0, 255);
    QImage image = paint([&](platform::Canvas& c) {
        c.selectPen({platform::Pen::Style::Null});
        c.selectBrush({platform::Brush::Style::Solid, blue});
        // The fill covers x 10 to 12 and y 10 to 11, three by two. Without a pen, the exclusive
        // right and bottom neither gain nor lose a pixel.
        c.rectangle(10, 10, 13, 12);
    });
    EXPECT_EQ(rowsOf(image, 9, 9, 14, 13), ".....\n.###.\n.###.\n.....\n");
    EXPECT_EQ(pixel(image, 10, 10), blue);
}

TEST(QtCanvas, LinesLeaveOutTheirEndPixel) {
    QImage image = paint([](platform::Canvas& c) {
        // After lineTo the current position is the end point, so the second lineTo starts at 15,5
        // and draws it again. Only the end of the last segment, 15,15, stays white.
        c.moveTo(5, 5);
        c.lineTo(15, 5);  // horizontal
        c.lineTo(15, 15); // vertical, starting where the first one stopped
        c.moveTo(20, 20);
        c.lineTo(30, 30); // diagonal
    });
    EXPECT_EQ(pixel(image, 5, 5), kBlack);
    EXPECT_EQ(pixel(image, 14, 5), kBlack);
    EXPECT_EQ(pixel(image, 15, 5), kBlack) << "start of the second line";
    EXPECT_EQ(pixel(image, 15, 14), kBlack);
    EXPECT_EQ(pixel(image, 15, 15), kWhite) << "end of the second line";
    EXPECT_EQ(pixel(image, 20, 20), kBlack);
    EXPECT_EQ(pixel(image, 29, 29), kBlack);
    EXPECT_EQ(pixel(image, 30, 30), kWhite);
}

TEST(QtCanvas, PolylineLeavesOutItsLastPoint) {
    QImage image = paint([](platform::Canvas& c) { c.polyline({{2, 2}, {8, 2}, {8, 8}}); });
    EXPECT_EQ(pixel(image, 2, 2), kBlack);
    EXPECT_EQ(pixel(image, 8, 2), kBlack);
    EXPECT_EQ(pixel(image, 8, 7), kBlack);
    EXPECT_EQ(pixel(image, 8, 8), kWhite);
}

TEST(QtCanvas, PixelsAndGetPixelInTextAndMetricMapping) {
    QImage image = paint([](platform::Canvas& c) {
        const Color green = rgb(0, 200, 0);
        c.setPixel(3, 4, green);
        EXPECT_EQ(c.getPixel(3, 4), green);
        EXPECT_EQ(c.getPixel(4, 4), kWhite);
        // A point outside the picture gives 0xFFFFFFFF instead of a colour.
        EXPECT_EQ(c.getPixel(100, 4), 0xFFFFFFFFu) << "outside the picture";
        // 0.1 mm units, y up: (254, -254) is one inch right and down of the origin, 96 pixels at 96 dpi.
        c.setMapMode(platform::MapMode::LoMetric);
        c.setViewportOrg({0, 0});
        // 254 / 8 is 31 in integer division, 3.1 mm or about 0.122 inch. At 96 dpi that is about
        // 11.7 pixels, rounded to 12. With y up, -31 lands 12 pixels down, which is the pixel
        // checked after painting.
        c.setPixel(254 / 8, -254 / 8, rgb(1, 2, 3));
        EXPECT_EQ(c.getPixel(254 / 8, -254 / 8), rgb(1, 2, 3));
    });
    EXPECT_EQ(pixel(image, 12, 12), rgb(1, 2, 3));
}

// Like rowsOf, with 'r' for red.
std::string colourRowsOf(const QImage& image, int left, int top, int right, int bottom) {
    std::string rows;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Color c = pixel(image, x, y);
            // Red shows as 'r', so the fill can be told apart from the outline.
            rows += c == kWhite ? '.' : c == rgb(255, 0, 0) ? 'r' : '#';
        }
        rows += '\n';
    }
    return rows;
}

TEST(QtCanvas, EllipseIsOutlinedAndFilledInsideItsRectangle) {
    QImage circle = paint([](platform::Canvas& c) {
        c.selectBrush({platform::Brush::Style::Solid, rgb(255, 0, 0)});
        // Bounds 10 to 15 give a circle on pixels 10 to 14. The black pen takes the outer ring
        // with its corners left white, and the brush fills the three by three centre.
        c.ellipse(10, 10, 15, 15);
    });
    EXPECT_EQ(colourRowsOf(circle, 9, 9, 16, 16), ".......\n"
                                                  "..###..\n"
                                                  ".#rrr#.\n"
                                                  ".#rrr#.\n"
                                                  ".#rrr#.\n"
                                                  "..###..\n"
                                                  ".......\n");

    QImage wide = paint([](platform::Canvas& c) {
        c.selectPen({platform::Pen::Style::Null});
        c.selectBrush({platform::Brush::Style::Solid, rgb(255, 0, 0)});
        // Read as 10,10 to 30,20, the ellipse may touch x 10 to 29 and y 10 to 19.
        c.ellipse(30, 20, 10, 10); // swapped corners
    });
    // Touches all four sides of 10..29 x 10..19 and nothing outside, symmetric about its centre.
    EXPECT_EQ(pixel(wide, 10, 15), rgb(255, 0, 0));
    EXPECT_EQ(pixel(wide, 29, 15), rgb(255, 0, 0));
    EXPECT_EQ(pixel(wide, 20, 10), rgb(255, 0, 0));
    EXPECT_EQ(pixel(wide, 20, 19), rgb(255, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (x >= 10 && x < 30 && y >= 10 && y < 20) {
                // Mirroring x to 39 - x and y to 29 - y maps the box onto itself, since 10 + 29 =
                // 39 and 10 + 19 = 29.
                EXPECT_EQ(pixel(wide, x, y), pixel(wide, 39 - x, 29 - y)) << x << "," << y;
            } else {
                EXPECT_EQ(pixel(wide, x, y), kWhite) << x << "," << y;
            }
        }
}

TEST(QtCanvas, TextCellStartsAtThePointWithOpaqueBackground) {
    const Color yellow = rgb(255, 255, 0);
    platform::Size extent;
    QImage image = paint(
        [&](platform::Canvas& c) {
            c.selectFont({.face = "DejaVu Sans", .height = 20});
            c.setBkColor(yellow);
            c.textOut(10, 30, "Hg");
            // Measured with the same font still selected, so extent describes the cell just drawn.
            extent = c.textExtent("Hg");
        },
        80, 80);
    EXPECT_NEAR(extent.cy, 20, 2) << "a positive height is the cell height";
    EXPECT_GT(extent.cx, 10);
    // The opaque cell begins exactly at the point, and the glyphs lie inside the cell.
    EXPECT_EQ(pixel(image, 10, 30), yellow);
    EXPECT_EQ(pixel(image, 9, 30), kWhite);
    EXPECT_EQ(pixel(image, 10, 29), kWhite);
    // Only pixels that are neither white nor the yellow cell count as ink, giving the glyphs'
    // vertical span.
    int inkTop = 80, inkBottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const Color c = pixel(image, x, y);
            if (c != kWhite && c != yellow) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    EXPECT_GE(inkTop, 30);
    EXPECT_LT(inkBottom, 30 + extent.cy);
}

TEST(QtCanvas, RotatedTextTurnsCounterClockwiseAboutItsPoint) {
    QImage image = paint(
        [](platform::Canvas& c) {
            // With a transparent background only glyph pixels turn non-white, so the box below
            // measures ink alone.
            c.setBkMode(platform::BackgroundMode::Transparent);
            c.selectFont({.face = "DejaVu Sans", .height = 16, .escapement = 900});
            c.textOut(40, 70, "WWWW");
        },
        80, 80);
    // Written upward from (40, 70): the ink lies above the point and right of it by at most a cell.
    int inkLeft = 80, inkRight = -1, inkTop = 80, inkBottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (pixel(image, x, y) != kWhite) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_LE(inkBottom, 70);
    // Ink reaching above y 50 means the text runs more than 20 pixels upward from its point.
    EXPECT_LT(inkTop, 50);
    EXPECT_GE(inkLeft, 40);
    EXPECT_LE(inkRight, 40 + 16);
}

TEST(QtCanvas, StretchImageNearestNeighbourInEveryFormatAndOrientation) {
    // A 2 x 2 picture: top row red, green; bottom row blue, white (as seen, top-down).
    const Color red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255);
    const std::vector<std::uint8_t> bgr = {0,   0, 255, 0,   255, 0,   0, 0, // two pixels and two bytes padding
                                           255, 0, 0,   255, 255, 255, 0, 0};
    const std::vector<std::uint8_t> bgrBottomUp = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    const std::vector<std::uint8_t> bgra = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    const std::vector<std::uint8_t> grey = {0, 100, 200, 255};

    using F = platform::PixelView::Format;
    // The fields give format, width, height, row stride in bytes, a bottom-up flag and the data.
    // The bottom-up bytes hold the rows in reverse order, so all three views show the same
    // picture.
    const platform::PixelView topDown{F::Bgr24, 2, 2, 8, false, bgr.data()};
    const platform::PixelView bottomUp{F::Bgr24, 2, 2, 8, true, bgrBottomUp.data()};
    const platform::PixelView fourBytes{F::Bgra32, 2, 2, 8, false, bgra.data()};
    for (const auto* view : {&topDown, &bottomUp, &fourBytes}) {
        // Stretched to 20 by 20, each source pixel becomes a 10 by 10 block, so 9,9 still shows
        // the first pixel and 10,0 the second.
        QImage image = paint([&](platform::Canvas& c) { c.stretchImage({0, 0, 20, 20}, *view); });
        EXPECT_EQ(pixel(image, 0, 0), red);
        EXPECT_EQ(pixel(image, 9, 9), red);
        EXPECT_EQ(pixel(image, 10, 0), green);
        EXPECT_EQ(pixel(image, 0, 19), blue);
        EXPECT_EQ(pixel(image, 19, 19), kWhite);
        EXPECT_EQ(pixel(image, 20, 20), kWhite) << "outside the target";
    }
    // Swapped corners mirror the picture.
    QImage mirrored = paint([&](platform::Canvas& c) { c.stretchImage({20, 20, 0, 0}, topDown); });
    EXPECT_EQ(pixel(mirrored, 0, 0), kWhite);
    EXPECT_EQ(pixel(mirrored, 19, 19), red);
    EXPECT_EQ(pixel(mirrored, 0, 19), green);

    QImage greyImage = paint([&](platform::Canvas& c) {
        // Each grey source pixel becomes a 2 by 2 block of the 4 by 4 target, so 2,0 shows the
        // second pixel and its byte becomes an equal grey.
        c.stretchImage({0, 0, 4, 4}, platform::PixelView{F::Grey8, 2, 2, 2, false, grey.data()});
    });
    EXPECT_EQ(pixel(greyImage, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(pixel(greyImage, 2, 0), rgb(100, 100, 100));
    EXPECT_EQ(pixel(greyImage, 3, 3), rgb(255, 255, 255));
}

TEST(QtCanvas, StretchImageIgnoresInvalidPixels) {
    const std::vector<std::uint8_t> bytes(12, 0);
    using F = platform::PixelView::Format;
    // Four Bgr24 pixels need 12 bytes a row, more than the stride of 6. The second view has zero
    // width and the third no data. Each must draw nothing.
    for (const platform::PixelView& bad : {platform::PixelView{F::Bgr24, 4, 1, 6, false, bytes.data()}, // short stride
                                           platform::PixelView{F::Bgr24, 0, 1, 6, false, bytes.data()},
                                           platform::PixelView{F::Bgr24, 1, 1, 3, false, nullptr}}) {
        QImage image = paint([&](platform::Canvas& c) { c.stretchImage({0, 0, 10, 10}, bad); });
        EXPECT_EQ(pixel(image, 0, 0), kWhite);
    }
}

TEST(QtCanvas, DashedPenLeavesGaps) {
    QImage image = paint(
        [](platform::Canvas& c) {
            c.selectPen({platform::Pen::Style::Dash, 1, kBlack});
            c.moveTo(0, 5);
            c.lineTo(60, 5);
        },
        64, 10);
    int ink = 0;
    // More than 30 and fewer than 60 inked pixels show gaps without the line vanishing.
    for (int x = 0; x < 60; ++x) ink += pixel(image, x, 5) != kWhite;
    EXPECT_GT(ink, 30);
    EXPECT_LT(ink, 60);
}

} // namespace

// A part painted alone is the same as that part of the whole paint, and nothing outside it changes.
TEST(QtCanvas, RepaintAreaPaintsOnlyItsPartAsTheWholePaintDoes) {
    // The rectangles run diagonally in a wide pen, and the lines, pixels, text and fill all cross
    // the two parts.
    auto scene = [](platform::Canvas& c) {
        c.selectPen({platform::Pen::Style::Solid, 3, rgb(0, 80, 0)});
        for (int i = 0; i < 40; ++i) c.rectangle(4 * i, 2 * i, 4 * i + 3, 2 * i + 3);
        c.selectPen({platform::Pen::Style::Solid, 1, kBlack});
        c.moveTo(0, 60);
        c.lineTo(160, 20);
        c.polyline({{0, 0}, {80, 70}, {160, 0}});
        for (int x = 0; x < 160; x += 3) c.setPixel(x, 50, rgb(150, 0, 0));
        c.textOut(30, 30, "text over the part");
        c.fillRect({60, 5, 70, 75}, rgb(0, 0, 200));
    };
    const QImage whole = paint(scene, 160, 80);
    const platform::Rect parts[] = {{50, 10, 90, 60}, {120, 0, 130, 80}};
    // Outside the parts the image holds a marker colour and inside them white, matching paint's
    // background. Any pixel changed outside a part then shows up against the marker.
    QImage part(160, 80, QImage::Format_RGB32);
    part.fill(QColor(1, 2, 3));
    for (const platform::Rect& r : parts)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) part.setPixelColor(x, y, Qt::white);
    {
        QPainter painter(&part);
        platform::QtCanvas canvas(painter);
        // Both rectangles are given at once, so drawing is confined to their union.
        canvas.setRepaintArea({parts[0], parts[1]});
        scene(canvas);
    }
    int inside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            const bool in = parts[0].contains({x, y}) || parts[1].contains({x, y});
            if (in) ++inside;
            ASSERT_EQ(pixel(part, x, y), in ? pixel(whole, x, y) : rgb(1, 2, 3)) << x << "," << y;
        }
    // 40 by 50 plus 10 by 80 gives 2800, which holds only because contains leaves out right and
    // bottom and the parts do not overlap.
    EXPECT_EQ(inside, 40 * 50 + 10 * 80);
}

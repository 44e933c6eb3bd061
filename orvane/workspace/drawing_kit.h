#pragma once

// The pens, fonts and brushes with which the light-curve window is painted, and the conversion of plot
// coordinates into whole pixels.

#include <cmath>
#include <optional>

#include "platform/canvas.h"

namespace orvane {

struct DrawingKit {
    using Pen = platform::Pen;
    using Font = platform::Font;
    using Brush = platform::Brush;
    static constexpr auto kSolid = Pen::Style::Solid;

    Pen blackThin{kSolid, 1, platform::rgb(0, 0, 0)};
    Pen blackThick{kSolid, 3, platform::rgb(0, 0, 0)};
    Pen blueThick{kSolid, 3, platform::rgb(0, 0, 255)};
    Pen redThick{kSolid, 3, platform::rgb(255, 0, 0)};
    Pen greyThin{kSolid, 1, platform::rgb(180, 180, 180)};
    Pen lightRedThick{kSolid, 3, platform::rgb(250, 100, 90)};
    Pen redThin{kSolid, 1, platform::rgb(250, 0, 20)};
    Pen darkBlueThin{kSolid, 1, platform::rgb(0, 0, 130)};
    Pen lightBlueThick{kSolid, 3, platform::rgb(100, 100, 250)};
    Pen darkGreenThick{kSolid, 3, platform::rgb(0, 80, 0)};
    Pen greenMedium{kSolid, 2, platform::rgb(70, 200, 70)};

    //            face     height width esc  orient weight
    Font small{"Arial", 15, 0, 0, 0, 400};
    Font medium{"Arial", 17, 0, 0, 0, 500};
    Font large{"Arial", 20, 0, 0, 0, 600};
    Font subtitle{"Arial", 22, 0, 0, 0, 600};
    Font title{"Arial", 25, 0, 0, 0, 900};
    Font slanted{"Arial", 18, 0, 450, 450, 300};

    Brush redBrush{Brush::Style::Solid, platform::rgb(250, 10, 10)};
    Brush blueBrush{Brush::Style::Solid, platform::rgb(10, 10, 250)};
};

// The kit of every paint.
const DrawingKit& LightCurveKit();

// A plot coordinate as a whole pixel, truncated toward zero like a cast; far values are held at a distance
// that no window reaches, and a value that is not a number has no pixel.
inline std::optional<int> PlotPixel(double value) {
    constexpr double kFar = 1e6;
    if (std::isnan(value)) return std::nullopt;
    if (value > kFar) return static_cast<int>(kFar);
    if (value < -kFar) return static_cast<int>(-kFar);
    return static_cast<int>(value);
}

// Decimals of a magnitude label on a grid of this step: two, or as many as neighbouring labels need to differ.
int MagnitudeLabelDecimals(double step);

// Keeps the pen, brush, font and text colour of a canvas and selects them back when it goes.
class CanvasStateKeeper {
public:
    explicit CanvasStateKeeper(platform::Canvas& canvas)
        : canvas_(canvas), pen_(canvas.pen()), brush_(canvas.brush()), font_(canvas.font()),
          textColor_(canvas.textColor()) {}
    ~CanvasStateKeeper() {
        canvas_.selectFont(font_);
        canvas_.selectPen(pen_);
        canvas_.selectBrush(brush_);
        canvas_.setTextColor(textColor_);
    }
    CanvasStateKeeper(const CanvasStateKeeper&) = delete;
    CanvasStateKeeper& operator=(const CanvasStateKeeper&) = delete;

private:
    platform::Canvas& canvas_;
    platform::Pen pen_;
    platform::Brush brush_;
    platform::Font font_;
    platform::Color textColor_;
};

} // namespace orvane

#pragma once

// Where the texts of a recorded paint lie: boxes in logical units by the recording canvas's own text metrics, so
// that a drawing test can ask which texts cover others or reach into a region. Rotated texts are left out.

#include <string>
#include <vector>

#include "platform/recording_canvas.h"

namespace testing_support {

struct TextBox {
    std::string text;
    platform::Rect box; // right and bottom excluded
};

inline std::vector<TextBox> TextBoxes(const platform::RecordingCanvas& paint) {
    platform::RecordingCanvas metrics; // the same mapping mode as every view's paint: one unit, one pixel
    std::vector<TextBox> boxes;
    for (const auto* t : paint.texts()) {
        if (t->text.empty() || t->font.escapement != 0) continue;
        metrics.selectFont(t->font);
        const platform::Size size = metrics.textExtent(t->text);
        const platform::Point at = t->logical[0];
        boxes.push_back({t->text, {at.x, at.y, at.x + size.cx, at.y + size.cy}});
    }
    return boxes;
}

inline bool Overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// "first | second" for every two texts whose boxes overlap.
inline std::vector<std::string> OverlappingTexts(const platform::RecordingCanvas& paint) {
    const std::vector<TextBox> boxes = TextBoxes(paint);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (Overlap(boxes[i].box, boxes[j].box)) found.push_back(boxes[i].text + " | " + boxes[j].text);
    return found;
}

} // namespace testing_support

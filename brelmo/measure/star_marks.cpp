/*
 * Draws the marks of stars and of the active area as fixed patterns of cells in codes 253, 254 and
 * 255, all through overlay.set, and builds the names of export files. Each mark first refuses
 * coordinates beyond kFar and then sets its cells. The choice of which cells land in the picture
 * is left to overlay.set. clearOverlay writes zeros straight into the cells, row by row at the
 * plane stride. exportFileName strips the file name's last extension, and one more when the inner
 * one is a picture extension.
 */
#include "brelmo/measure/star_marks.h"

#include <cctype>

namespace brelmo {

namespace {
// Positions and radii come from files and settings as well: far-off values are not drawn at all, so that the
// coordinate arithmetic below stays within int.
constexpr int kFar = 1000000;
bool drawable(int x, int y) { return x > -kFar && x < kFar && y > -kFar && y < kFar; }
// Gap, length, radii and the far corner of an area are checked as well, since they enter the
// arithmetic too.
bool drawable(int x, int y, int a, int b) { return drawable(x, y) && a > -kFar && a < kFar && b > -kFar && b < kFar; }
} // namespace

void markStarCross(const Overlay& overlay, int x, int y, std::uint8_t code) {
    if (!drawable(x, y)) return;
    // Each arm is two pixels wide (x ± i and one beyond). The two signs of sy give the four arms,
    // and the cells up to 6 pixels diagonal from the centre stay empty.
    for (int i = 7; i <= 24; ++i) {
        for (int sy : {-i, i}) {
            overlay.set(x - i, y + sy, code);
            overlay.set(x - i - 1, y + sy, code);
            overlay.set(x + i, y + sy, code);
            overlay.set(x + i + 1, y + sy, code);
        }
    }
}

void markMasterCross(const Overlay& overlay, int x, int y) {
    if (!drawable(x, y)) return;
    // Every row y ± i gets 253 at x ± i and 255 at the next pixel outward, so each arm has a 255
    // outer side.
    for (int i = 3; i <= 14; ++i) {
        for (int sy : {-i, i}) {
            overlay.set(x - i, y + sy, kMark253);
            overlay.set(x + i, y + sy, kMark253);
            overlay.set(x - i - 1, y + sy, kMark255);
            overlay.set(x + i + 1, y + sy, kMark255);
        }
    }
}

void markGapCross(const Overlay& overlay, int x, int y, int gap, int length) {
    if (!drawable(x, y, gap, length)) return;
    // The left arm runs from x - length to x - gap - 1, doubled on the row above. The right arm
    // runs from x + gap to x + length - 1, doubled below. With gap 3 and length 10 these are
    // x-10..x-4 and x+3..x+9, seven pixels each.
    for (int c = x - length; c <= x - gap - 1; ++c) {
        overlay.set(c, y, kMark253);
        overlay.set(c, y - 1, kMark253);
    }
    for (int c = x + gap; c <= x + length - 1; ++c) {
        overlay.set(c, y, kMark253);
        overlay.set(c, y + 1, kMark253);
    }
    for (int r = y - length; r <= y - gap - 1; ++r) {
        overlay.set(x, r, kMark253);
        overlay.set(x - 1, r, kMark253);
    }
    for (int r = y + gap; r <= y + length - 1; ++r) {
        overlay.set(x, r, kMark253);
        overlay.set(x + 1, r, kMark253);
    }
}

namespace {
// At distance d and d + 1 in each of the four directions, a tick three pixels wide across that
// direction.
void ticks(const Overlay& overlay, int x, int y, int d, std::uint8_t code) {
    for (int c = x - 1; c <= x + 1; ++c) {
        for (int r : {y + d, y + d + 1, y - d, y - d - 1}) overlay.set(c, r, code);
    }
    for (int r = y - 1; r <= y + 1; ++r) {
        for (int c : {x - d - 1, x - d, x + d, x + d + 1}) overlay.set(c, r, code);
    }
}
} // namespace

void markRadiusTicks(const Overlay& overlay, int x, int y, int R, int U, std::uint8_t flags) {
    if (!drawable(x, y, R, U)) return;
    std::uint8_t code = kMark255;
    // Calibration takes precedence over position reference. With neither flag the code stays 255
    // and the corner dots are left out.
    if ((flags & kFlagCalibration) != 0)
        code = kMark254;
    else if ((flags & kFlagPositionRef) != 0)
        code = kMark253;
    if (code != kMark255) {
        overlay.set(x - R, y - R, code);
        overlay.set(x + R, y - R, code);
        overlay.set(x - R, y + R, code);
        overlay.set(x + R, y + R, code);
    }
    ticks(overlay, x, y, R, code);
    // Drawn after the R ticks, so where U equals R the 254 ticks are the ones that remain.
    ticks(overlay, x, y, U, kMark254);
}

void markAreaFrame(const Overlay& overlay, const Area& area) {
    if (!drawable(area.left, area.top, area.right, area.bottom)) return;
    // Half-open ranges: the horizontal lines end before `right`, and the vertical lines end before
    // `bottom`.
    for (int c = area.left; c < area.right; ++c) {
        overlay.set(c, area.bottom, kMark255);
        overlay.set(c, area.top, kMark255);
    }
    for (int r = area.top; r < area.bottom; ++r) {
        overlay.set(area.left, r, kMark255);
        overlay.set(area.right, r, kMark255);
    }
}

void markAreaFrameDouble(const Overlay& overlay, const Area& area) {
    if (!drawable(area.left, area.top, area.right, area.bottom)) return;
    for (int r = area.top; r < area.bottom; ++r) {
        // Lines on both sides of each edge, one pixel outside and on the edge itself.
        for (int c : {area.left - 1, area.left, area.right, area.right + 1}) overlay.set(c, r, kMark255);
    }
    for (int c = area.left; c < area.right; ++c) {
        for (int r : {area.top - 1, area.top, area.bottom, area.bottom + 1}) overlay.set(c, r, kMark255);
    }
}

void markAreaCorner(const Overlay& overlay, int x, int y) {
    if (!drawable(x, y)) return;
    // 30 cells each way, counting the corner itself.
    for (int i = 0; i < 30; ++i) {
        overlay.set(x + i, y, kMark255);
        overlay.set(x, y + i, kMark255);
    }
}

void markClickedStar(const Overlay& overlay, int x, int y) {
    if (!drawable(x, y)) return;
    // Seven cells (k = -3..3) at distances 10 and 11 on each side, which makes the four double
    // lines.
    for (int k = -3; k <= 3; ++k) {
        for (int d : {10, 11, -10, -11}) {
            overlay.set(x + d, y + k, kMark255);
            overlay.set(x + k, y + d, kMark255);
        }
    }
}

void clearOverlay(const Overlay& overlay) {
    // Without cells there is nothing to clear.
    if (overlay.cells == nullptr) return;
    for (int r = 0; r < overlay.height; ++r)
        for (int c = 0; c < overlay.width; ++c) overlay.cells[r * kPlaneStride + c] = 0;
}

namespace {

// The part of `path` before its last extension, where that extension lies in the file name.
std::string_view withoutExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" is returned whole.
    return dot == std::string_view::npos || dot < nameStart ? path : path.substr(0, dot);
}

bool isPictureExtension(std::string_view extension) {
    std::string lower(extension);
    // Compared in lower case, so ".FIT" counts.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".fit" || lower == ".fits" || lower == ".fts";
}

} // namespace

// Only the extension goes: pictures of one night often differ only after a dot in their names (a date), and
// each must get its own file. A compressed picture ("v1.fit.gz") loses both of its endings.
std::string exportFileName(std::string_view path, std::string_view ending) {
    std::string_view name = withoutExtension(path);
    const std::string_view inner = withoutExtension(name);
    // "dir/m31.001.fit" keeps "dir/m31.001", since ".001" is no picture extension. "v1.fit.gz"
    // becomes "v1". The size checks require that both cuts actually removed something.
    if (inner.size() < name.size() && name.size() < path.size() && isPictureExtension(name.substr(inner.size())))
        name = inner;
    std::string result(name);
    result += ending;
    return result;
}

} // namespace brelmo

/*
 * Finds a wide search square for the variable and the bright peaks inside it. wideSearchSquare
 * starts from a square of half-width s around star 0. It shrinks each side so that every star,
 * shifted by its offset and widened by u, keeps clear of the edges. widePeaks then scans plane 0
 * inside the resulting square for sharp local maxima, so the square is computed first.
 */
#include "brelmo/measure/wide_search.h"

#include <algorithm>
#include <cstdint>

namespace brelmo {

SearchSquare wideSearchSquare(const StarPoints& stars, int s, int u, int naxis1, int naxis2) {
    SearchSquare q;
    // With no stars the default square is returned, and it is empty because xmax -1 is below xmin
    // 0.
    if (stars.count <= 0) return q;
    const long long x0 = stars.x[0], y0 = stars.y[0];
    long long xmin = x0 - s, xmax = x0 + s, ymin = y0 - s, ymax = y0 + s;
    for (int k = 0; k < stars.count; ++k) {
        const long long dx = stars.x[k] - x0, dy = stars.y[k] - y0;
        // Example: u 5 and dx -30 raise xmin to at least 46, so this star's ring starts at 46 - 30
        // - 5 = 11.
        if (xmin + dx - u < 10) xmin = std::max(xmin, u + 11 - dx);
        if (xmax + dx + u > naxis1 - 10) xmax = std::min(xmax, naxis1 - u - 11 - dx);
        if (ymin + dy - u < 10) ymin = std::max(ymin, u + 11 - dy);
        if (ymax + dy + u > naxis2 - 10) ymax = std::min(ymax, naxis2 - u - 11 - dy);
    }
    // Clamping before the int cast keeps extreme values from wrapping; the narrowing may leave min
    // above max, which is an empty square.
    const auto narrow = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -1000000, 1000000)); };
    q.xmin = narrow(xmin);
    q.xmax = narrow(xmax);
    q.ymin = narrow(ymin);
    q.ymax = narrow(ymax);
    return q;
}

std::vector<std::pair<int, int>> widePeaks(const Picture& picture, const SearchSquare& square) {
    std::vector<std::pair<int, int>> peaks;
    // The twelve pixels compared need two pixels of picture on every side.
    const int xmin = std::max(square.xmin, 2), xmax = std::min(square.xmax, picture.width - 3);
    const int ymin = std::max(square.ymin, 2), ymax = std::min(square.ymax, picture.height - 3);
    static constexpr int offsets[12][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0},  {-1, 1},
                                           {0, 1},   {1, 1},  {-2, 0}, {2, 0},  {0, -2}, {0, 2}};
    for (int y = ymin; y <= ymax; ++y) {
        for (int x = xmin; x <= xmax; ++x) {
            // Unsigned pixels compared without wrap: P > N + 20 in 64 bits.
            const std::int64_t p = picture.p0(x, y);
            bool peak = true;
            for (const auto& o : offsets) {
                // Being equal to a neighbour plus 20 is not enough; the first offset that fails
                // ends the test.
                if (p <= static_cast<std::int64_t>(picture.p0(x + o[0], y + o[1])) + 20) {
                    peak = false;
                    break;
                }
            }
            if (peak) peaks.emplace_back(x, y);
        }
    }
    return peaks;
}

} // namespace brelmo

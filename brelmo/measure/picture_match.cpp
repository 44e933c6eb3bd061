#include "brelmo/measure/picture_match.h"

#include <cmath>
#include <cstring>

namespace brelmo {

int nearestStarInBox(const StarPoints& stars, int x, int y, int box) {
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < stars.count; ++i) {
        const long long dx = static_cast<long long>(stars.x[i]) - x;
        const long long dy = static_cast<long long>(stars.y[i]) - y;
        if (dx <= -box || dx >= box || dy <= -box || dy >= box) continue;
        const long long distance = dx * dx + dy * dy;
        if (best < 0 || distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

float starDistance(const StarPoints& stars, int i, int j) {
    const double dx = static_cast<double>(stars.x[i]) - stars.x[j];
    const double dy = static_cast<double>(stars.y[i]) - stars.y[j];
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

namespace {

constexpr int kHalf = kVoteCells / 2;
constexpr int kFirstPeakCell = 2;
constexpr int kLastPeakCell = kVoteCells - 3;

struct PeakCandidate {
    int a = kFirstPeakCell;
    int b = kFirstPeakCell;
    int sum = 0;
    int own = 0;
};

// Whether cell (a, b) with this sum and own count beats the best so far.
bool beats(const PeakCandidate& c, const PeakCandidate& best) {
    if (c.sum != best.sum) return c.sum > best.sum;
    if (c.own != best.own) return c.own > best.own;
    if (c.a != best.a) return c.a < best.a;
    return c.b < best.b;
}

void consider(const VoteGrid& grid, int a, int b, PeakCandidate& best) {
    if (a < kFirstPeakCell || a > kLastPeakCell || b < kFirstPeakCell || b > kLastPeakCell) return;
    PeakCandidate c;
    c.a = a;
    c.b = b;
    c.own = grid[a][b];
    c.sum = c.own + grid[a - 1][b] + grid[a + 1][b] + grid[a][b - 1] + grid[a][b + 1];
    if (beats(c, best)) best = c;
}

} // namespace

ShiftVote voteShift(const StarPoints& master, const StarPoints& found, VoteGrid& grid, std::vector<int>& touched) {
    touched.clear();
    std::int32_t* cells = &grid[0][0];
    for (int i = 0; i < master.count; ++i) {
        const int mx = master.x[i], my = master.y[i];
        for (int j = 0; j < found.count; ++j) {
            // Halved and truncated toward zero: one cell spans two pixels of shift, the middle one three.
            const int dx = static_cast<int>((static_cast<long long>(found.x[j]) - mx) / 2);
            const int dy = static_cast<int>((static_cast<long long>(found.y[j]) - my) / 2);
            if (dx <= -kHalf || dx >= kHalf || dy <= -kHalf || dy >= kHalf) continue;
            const int cell = (dx + kHalf) * kVoteCells + dy + kHalf;
            if (cells[cell]++ == 0) touched.push_back(cell);
        }
    }

    // Only a cell with votes or next to one has a non-zero mean. A cell without any keeps the first cell.
    PeakCandidate best;
    best.sum = -1;
    if (touched.size() * 5 > static_cast<std::size_t>(kVoteCells) * kVoteCells) {
        for (int a = kFirstPeakCell; a <= kLastPeakCell; ++a)
            for (int b = kFirstPeakCell; b <= kLastPeakCell; ++b) consider(grid, a, b, best);
    } else {
        for (const int cell : touched) {
            const int a = cell / kVoteCells, b = cell % kVoteCells;
            consider(grid, a, b, best);
            consider(grid, a - 1, b, best);
            consider(grid, a + 1, b, best);
            consider(grid, a, b - 1, best);
            consider(grid, a, b + 1, best);
        }
        if (best.sum < 0) best = PeakCandidate{};
    }
    // The cells beside a clean peak share its window, so the window's own cell with the most votes is the shift.
    PeakCandidate peak = best;
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : around) {
        const int a = best.a + step[0], b = best.b + step[1];
        if (grid[a][b] > peak.own) {
            peak.a = a;
            peak.b = b;
            peak.own = grid[a][b];
        }
    }
    best.a = peak.a;
    best.b = peak.b;
    best.own = peak.own;
    for (const int cell : touched) cells[cell] = 0;

    ShiftVote vote;
    vote.shiftX = 2 * best.a - kVoteCells;
    vote.shiftY = 2 * best.b - kVoteCells;
    vote.peakSum = best.sum < 0 ? 0 : best.sum;
    vote.peakVotes = best.own;
    return vote;
}

} // namespace brelmo

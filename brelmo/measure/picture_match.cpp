/*
 * Matches two star lists in pixel space. It offers nearest-star lookups inside a square box,
 * either by a linear scan or through an index sorted by x, and a vote for the shift between a
 * master list and a found list. voteShift counts the halved offset of every close pair in a grid
 * owned by the caller. It then picks the cell whose five-cell cross holds the most votes and moves
 * to the neighbour with the most votes of its own. The grid must be all zero on entry, and each
 * cell raised is zeroed again before return, so one grid serves many calls.
 */
#include "brelmo/measure/picture_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace brelmo {

int nearestStarInBox(const StarPoints& stars, int x, int y, int box) {
    int best = -1;
    long long bestDistance = 0;
    for (int i = 0; i < stars.count; ++i) {
        const long long dx = static_cast<long long>(stars.x[i]) - x;
        const long long dy = static_cast<long long>(stars.y[i]) - y;
        // The box is open: a star counts only when |dx| < box and |dy| < box. A box of 0 or less
        // finds no star and returns -1.
        if (dx <= -box || dx >= box || dy <= -box || dy >= box) continue;
        const long long distance = dx * dx + dy * dy;
        // With <=, the highest index wins among equally near stars.
        if (best < 0 || distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Indices are sorted by x, stably so equal x keep their index order, and xs_ holds the same x
// values in that order for binary search.
NearStarIndex::NearStarIndex(const StarPoints& stars) : stars_(stars), order_(static_cast<std::size_t>(stars.count)) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return stars.x[a] < stars.x[b]; });
    xs_.reserve(order_.size());
    for (const int i : order_) xs_.push_back(stars.x[i]);
}

int NearStarIndex::nearest(int x, int y, int box) const {
    int best = -1;
    long long bestDistance = 0;
    // Stars with x - box < star x < x + box.
    const long long low = static_cast<long long>(x) - box, high = static_cast<long long>(x) + box;
    // upper_bound gives the first x strictly above x - box, and the loop stops before x + box,
    // which is the same open box as nearestStarInBox.
    auto it = std::upper_bound(xs_.begin(), xs_.end(), low, [](long long v, std::int32_t e) { return v < e; });
    for (; it != xs_.end() && *it < high; ++it) {
        const int i = order_[static_cast<std::size_t>(it - xs_.begin())];
        const long long dx = static_cast<long long>(stars_.x[i]) - x;
        const long long dy = static_cast<long long>(stars_.y[i]) - y;
        if (dy <= -box || dy >= box) continue;
        const long long distance = dx * dx + dy * dy;
        // The scan runs in x order, so ties go explicitly to the higher index; this picks the same
        // star as nearestStarInBox.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && i > best)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

float starDistance(const StarPoints& stars, int i, int j) {
    const double dx = static_cast<double>(stars.x[i]) - stars.x[j];
    const double dy = static_cast<double>(stars.y[i]) - stars.y[j];
    // Computed in double and rounded to float once.
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

namespace {

constexpr int kHalf = kVoteCells / 2;
// Candidates stay two cells from every side, so a candidate's cross and the later step to a
// neighbour read only inside the grid.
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
    // This is a strict order over sum, then own votes, then smaller a, then smaller b. The full
    // scan and the touched-cell scan therefore choose the same cell whatever order they visit
    // cells in.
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
    // The window is the cell plus its four direct neighbours.
    c.sum = c.own + grid[a - 1][b] + grid[a + 1][b] + grid[a][b - 1] + grid[a][b + 1];
    if (beats(c, best)) best = c;
}

} // namespace

ShiftVote voteShift(const StarPoints& master, const StarPoints& found, VoteGrid& grid, std::vector<int>& touched) {
    touched.clear();
    std::int32_t* cells = &grid[0][0];
    // The found stars by x: a master star votes only with those less than 800 pixels beside it.
    std::vector<std::pair<std::int32_t, std::int32_t>> byX(static_cast<std::size_t>(std::max(found.count, 0)));
    for (int j = 0; j < found.count; ++j) byX[static_cast<std::size_t>(j)] = {found.x[j], found.y[j]};
    std::sort(byX.begin(), byX.end());
    constexpr long long kReach = 2 * kHalf - 1; // |shift| <= 799 lands in a cell of -399 .. 399
    for (int i = 0; i < master.count; ++i) {
        const long long mx = master.x[i], my = master.y[i];
        auto j =
            std::lower_bound(byX.begin(), byX.end(), mx - kReach,
                             [](const std::pair<std::int32_t, std::int32_t>& e, long long v) { return e.first < v; });
        for (; j != byX.end() && j->first <= mx + kReach; ++j) {
            // Halved and truncated toward zero: one cell spans two pixels of shift, the middle one three.
            const long long ddy = j->second - my;
            if (ddy < -kReach || ddy > kReach) continue;
            // For example, x offsets 4 and 5 both give 2, and offsets -1, 0 and 1 all give 0.
            const int dx = static_cast<int>((j->first - mx) / 2);
            const int dy = static_cast<int>(ddy / 2);
            // The index is row-major: the row is dx + kHalf and the column is dy + kHalf, so
            // grid[a][b] has a along x and b along y.
            const int cell = (dx + kHalf) * kVoteCells + dy + kHalf;
            // The post-increment notes a cell the first time it gets a vote, for the sparse search
            // and for the clean-up.
            if (cells[cell]++ == 0) touched.push_back(cell);
        }
    }

    // Only a cell with votes or next to one has a non-zero mean. A cell without any keeps the first cell.
    PeakCandidate best;
    best.sum = -1;
    // When more than a fifth of the cells hold votes, one pass over the whole peak range replaces
    // five visits per touched cell.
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
        // No candidate at all means no touched cell or neighbour lies in the peak range; the
        // result is then cell (2, 2) with sum 0.
        if (best.sum < 0) best = PeakCandidate{};
    }
    // The cells beside a clean peak share its window, so the window's own cell with the most votes is the shift.
    PeakCandidate peak = best;
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : around) {
        const int a = best.a + step[0], b = best.b + step[1];
        // With a strict >, the window's own cell is kept on a tie, and among the neighbours the
        // first in the order -a, +a, -b, +b wins.
        if (grid[a][b] > peak.own) {
            peak.a = a;
            peak.b = b;
            peak.own = grid[a][b];
        }
    }
    // Only the position and the own count move; the window sum of the first chosen cell is still
    // what peakSum reports.
    best.a = peak.a;
    best.b = peak.b;
    best.own = peak.own;
    // The grid is reset through the touched list, so the cost follows the number of votes rather
    // than the grid size.
    for (const int cell : touched) cells[cell] = 0;

    ShiftVote vote;
    // The cell index turns back into pixels of found-minus-master shift, two pixels per cell.
    vote.shiftX = 2 * best.a - kVoteCells;
    vote.shiftY = 2 * best.b - kVoteCells;
    vote.peakSum = best.sum < 0 ? 0 : best.sum;
    vote.peakVotes = best.own;
    return vote;
}

} // namespace brelmo

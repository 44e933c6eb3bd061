#pragma once

// Matching a picture of a series to its master picture: the shift found by a vote over all pairs of a master
// star and a found star, and the look-up of the star nearest to a point.

#include <cstdint>
#include <vector>

namespace brelmo {

// Positions of a star list (found stars, master stars or selected stars), entries 0 .. count-1.
struct StarPoints {
    const std::int32_t* x = nullptr;
    const std::int32_t* y = nullptr;
    int count = 0;
};

// The index of the star nearest to (x, y) among those strictly inside the square of half-width box around it;
// of equally near ones the later; -1 when none.
int nearestStarInBox(const StarPoints& stars, int x, int y, int box);

// The same look-up for many points: the stars sorted by x once, so that each look-up reads only the stars of
// its column band.
class NearStarIndex {
public:
    explicit NearStarIndex(const StarPoints& stars);
    int nearest(int x, int y, int box) const;

private:
    StarPoints stars_;
    std::vector<int> order_; // star numbers by ascending x
    std::vector<std::int32_t> xs_;
};

// Distance of stars i and j from their integer positions.
float starDistance(const StarPoints& stars, int i, int j);

// The vote grid: cell (a, b) counts the pairs whose shift, halved and truncated toward zero, is
// (a - 400, b - 400).
constexpr int kVoteCells = 800;
using VoteGrid = std::int32_t[kVoteCells][kVoteCells];

struct ShiftVote {
    int shiftX = 0;
    int shiftY = 0;
    int peakSum = 0;   // votes in the peak cell and its four direct neighbours
    int peakVotes = 0; // votes in the shift's cell itself
    // Height of the peak (the five-cell mean) in percent of the master stars.
    float peakPercent(int masterStars) const {
        return masterStars > 0 ? static_cast<float>(peakSum) / 5.0f * 100.0f / static_cast<float>(masterStars) : 0.0f;
    }
};

// Votes every (master, found) pair into the grid and finds the cell with the largest five-cell mean among the
// cells 2 .. 797 (equal means: the cell with more votes of its own, then the first in the order a, b). Of that
// cell and its four neighbours, which share most of its votes, the one with the most votes of its own gives the
// shift (equal: the centre, then left, right, down, up).
// The grid must be all zero on entry; the cells that got votes are listed in `touched` and cleared again
// before the function returns, so neither the clearing nor the peak search walks the whole grid.
ShiftVote voteShift(const StarPoints& master, const StarPoints& found, VoteGrid& grid, std::vector<int>& touched);

} // namespace brelmo

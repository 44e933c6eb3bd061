/*
 * Finds given figures of three to six stars among the found stars by their truncated pairwise
 * distances. The triangle and quad matchers build a matrix that keeps only distances fitting a
 * wanted side, prune stars with too few fits, list each star's partners, and let every triangle of
 * partners vote for the roles its stars could fill; each role goes to its top-voted star.
 * figureCandidates instead collects up to 39 triangles whose first star lies in an area and
 * extends each by stars fitting the further sides.
 */
#include "brelmo/measure/star_figures.h"

#include <algorithm>
#include <cstdlib>

namespace brelmo {

namespace {

// Partner lists keep at most the first 29 entries in star order.
constexpr int kPartners = 29;

bool near(int value, int side, int tolerance) { return std::abs(value - side) <= tolerance; }

int truncatedDistance(const StarPoints& stars, int i, int j) { return static_cast<int>(starDistance(stars, i, j)); }

// Per role, the star with the most votes (the lowest number of equal ones); -1 when none got a vote.
int winner(const std::vector<int>& votes) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(votes.size()); ++i)
        if (votes[i] > 0 && (best < 0 || votes[i] > votes[best])) best = i;
    return best;
}

} // namespace

DistanceMatrix sideMatrix(const StarPoints& stars, int count, const std::vector<int>& sides, int tolerance, int limit) {
    DistanceMatrix rr;
    rr.n = std::max(count, 0);
    rr.cells.assign(static_cast<std::size_t>(rr.n) * rr.n, 0);
    for (int e = 0; e < rr.n; ++e) {
        for (int f = e + 1; f < rr.n; ++f) {
            const int d = truncatedDistance(stars, e, f);
            if (d > limit) continue;
            // Example: sides 50, 80, 95 with tolerance 3 keep distances 47 .. 53, 77 .. 83 and 92
            // .. 98; the matrix is filled symmetrically with a zero diagonal.
            const bool fits =
                std::any_of(sides.begin(), sides.end(), [&](int side) { return near(d, side, tolerance); });
            if (!fits) continue;
            rr.at(e, f) = d;
            rr.at(f, e) = d;
        }
    }
    return rr;
}

void pruneMatrix(DistanceMatrix& rr, int minEntries) {
    std::vector<int> rows(static_cast<std::size_t>(rr.n), 0), columns(static_cast<std::size_t>(rr.n), 0);
    for (int e = 0; e < rr.n; ++e)
        for (int f = 0; f < rr.n; ++f)
            if (rr.at(e, f) != 0) {
                ++rows[e];
                ++columns[f];
            }
    for (int e = 0; e < rr.n; ++e) {
        if (rows[e] == 0) continue;
        for (int f = 0; f < rr.n; ++f) {
            // An entry goes when its row or column has fewer than minEntries entries, e.g. a star
            // with one fitting neighbour at minEntries 2. Counts drop as entries go, so an entry
            // passed earlier can stay after its row or column fell short; the callers prune twice.
            if (rr.at(e, f) == 0 || (rows[e] >= minEntries && columns[f] >= minEntries)) continue;
            rr.at(e, f) = 0;
            --rows[e];
            --columns[f];
        }
    }
}

std::vector<std::vector<int>> rowPartners(const DistanceMatrix& rr) {
    std::vector<std::vector<int>> partners(static_cast<std::size_t>(rr.n));
    for (int e = 0; e < rr.n; ++e)
        for (int f = 0; f < rr.n && static_cast<int>(partners[e].size()) < kPartners; ++f)
            if (rr.at(e, f) != 0) partners[e].push_back(f);
    return partners;
}

std::vector<std::vector<int>> columnPartners(const DistanceMatrix& rr) {
    std::vector<std::vector<int>> partners(static_cast<std::size_t>(rr.n));
    for (int f = 0; f < rr.n; ++f)
        for (int e = 0; e < rr.n && static_cast<int>(partners[f].size()) < kPartners; ++e)
            if (rr.at(e, f) != 0) partners[f].push_back(e);
    return partners;
}

std::array<int, 3> matchTriangle(const StarPoints& stars, int count, int a, int b, int c) {
    constexpr int q = 3;
    // Side a joins roles 0 and 1, b roles 0 and 2, c roles 1 and 2, as the three orders below
    // show.
    const int limit = std::max({a, b, c}) + 10;
    DistanceMatrix rr = sideMatrix(stars, count, {a, b, c}, q, limit);
    pruneMatrix(rr, 2);
    pruneMatrix(rr, 2);
    const auto rows = rowPartners(rr);
    const auto columns = columnPartners(rr);
    std::vector<std::vector<int>> votes(3, std::vector<int>(static_cast<std::size_t>(rr.n), 0));
    for (int e = 0; e < rr.n; ++e) {
        for (int f = 0; f < rr.n; ++f) {
            const int ef = rr.at(e, f);
            if (ef == 0) continue;
            // g must be a partner of both e and f, so e, f and g form a triangle of fitting sides.
            for (const int g : rows[e]) {
                if (std::find(columns[f].begin(), columns[f].end(), g) == columns[f].end()) continue;
                const int eg = rr.at(e, g), gf = rr.at(g, f);
                // The perimeter must also lie within 9 of a + b + c.
                if (ef >= limit || eg >= limit || gf >= limit || !near(ef + eg + gf, a + b + c, 3 * q)) continue;
                // Each order that fits votes each star into the role it would fill; the same
                // triangle is met again from its other pairs and adds more votes.
                if (near(ef, a, q) && near(eg, b, q) && near(gf, c, q)) {
                    ++votes[0][e];
                    ++votes[1][f];
                    ++votes[2][g];
                }
                if (near(ef, b, q) && near(eg, a, q) && near(gf, c, q)) {
                    ++votes[0][e];
                    ++votes[2][f];
                    ++votes[1][g];
                }
                if (near(ef, c, q) && near(eg, a, q) && near(gf, b, q)) {
                    ++votes[1][e];
                    ++votes[2][f];
                    ++votes[0][g];
                }
            }
        }
    }
    // Roles are won one by one, so the three winners are not checked to form a triangle together.
    return {winner(votes[0]), winner(votes[1]), winner(votes[2])};
}

std::array<int, 4> matchQuad(const StarPoints& stars, int count, const std::array<int, 6>& sides) {
    constexpr int q = 5;
    // Side names follow the star pairs: sides[0] joins stars 0 and 1, sides[5] stars 2 and 3.
    enum { d01, d02, d03, d12, d13, d23 };
    // Per test: the sides RR[g][h], RR[g][k], RR[k][h] and the selected stars g, h and k stand for.
    struct QuadTest {
        int gh, gk, kh;
        int sg, sh, sk;
    };
    // All 12 ordered pairs of the four stars appear as g, h; e.g. test 0 takes g, h, k as stars 0,
    // 1, 2 when gh is near d01, gk near d02 and kh near d12.
    static constexpr QuadTest tests[12] = {
        {d01, d02, d12, 0, 1, 2}, {d01, d03, d13, 0, 1, 3}, {d02, d01, d12, 0, 2, 1}, {d02, d03, d23, 0, 2, 3},
        {d03, d01, d13, 0, 3, 1}, {d03, d02, d23, 0, 3, 2}, {d12, d01, d02, 1, 2, 0}, {d12, d13, d23, 1, 2, 3},
        {d13, d01, d03, 1, 3, 0}, {d13, d12, d23, 1, 3, 2}, {d23, d02, d03, 2, 3, 0}, {d23, d12, d13, 2, 3, 1},
    };
    const int limit = *std::max_element(sides.begin(), sides.end()) + 10;
    DistanceMatrix rr = sideMatrix(stars, count, std::vector<int>(sides.begin(), sides.end()), q, limit);
    pruneMatrix(rr, 3);
    pruneMatrix(rr, 3);
    const auto rows = rowPartners(rr);
    const auto columns = columnPartners(rr);
    std::vector<std::vector<int>> votes(4, std::vector<int>(static_cast<std::size_t>(rr.n), 0));
    for (int g = 0; g < rr.n; ++g) {
        for (int h = 0; h < rr.n; ++h) {
            const int gh = rr.at(g, h);
            if (gh == 0) continue;
            int fits = 0;
            int lastK[12];
            std::fill(std::begin(lastK), std::end(lastK), -1);
            for (const int k : rows[g]) {
                if (std::find(columns[h].begin(), columns[h].end(), k) == columns[h].end()) continue;
                const int gk = rr.at(g, k), kh = rr.at(k, h);
                for (int t = 0; t < 12; ++t) {
                    const QuadTest& test = tests[t];
                    if (near(gh, sides[test.gh], q) && near(gk, sides[test.gk], q) && near(kh, sides[test.kh], q)) {
                        ++fits;
                        // Only the last fitting k per test is kept, the highest-numbered one,
                        // since partner lists ascend.
                        lastK[t] = k;
                    }
                }
            }
            // A pair votes only when at least two (k, test) combinations fit. Example: g, h near
            // d01 with one k near star 2's sides and another near star 3's makes fits 2, so tests
            // 0 and 1 vote.
            if (fits <= 1) continue;
            for (int t = 0; t < 12; ++t) {
                if (lastK[t] < 0) continue;
                ++votes[tests[t].sg][g];
                ++votes[tests[t].sh][h];
                ++votes[tests[t].sk][lastK[t]];
            }
        }
    }
    // Each of the four roles is won separately.
    return {winner(votes[0]), winner(votes[1]), winner(votes[2]), winner(votes[3])};
}

FigureCandidates figureCandidates(const StarPoints& stars, int count, int n, const int (&sides)[6][6], int tolerance,
                                  const std::int32_t (&area)[4]) {
    constexpr int kMaxCandidates = 39;
    FigureCandidates out;
    count = std::max(count, 0);
    n = std::clamp(n, 3, 6);
    std::vector<int> rr(static_cast<std::size_t>(count) * count, 0);
    for (int e = 0; e < count; ++e)
        for (int f = e + 1; f < count; ++f)
            rr[static_cast<std::size_t>(e) * count + f] = rr[static_cast<std::size_t>(f) * count + e] =
                truncatedDistance(stars, e, f);
    const auto d = [&](int e, int f) { return rr[static_cast<std::size_t>(e) * count + f]; };

    // Star 0 of a candidate must lie in the left and upper 70 % of the active area. The upper bounds are taken
    // from the area's own corner, so that an area on the right or lower part of the picture keeps stars to find;
    // for an area from the picture's corner (left x and top y 0) they are 0.7 x its right x and bottom y.
    const auto inArea = [&](int l) {
        // Example: area {100, 1100, 900, 0} accepts 30 < x < 800 and 0 < y < 630.
        return stars.x[l] > 0.3 * area[0] && stars.x[l] < area[0] + 0.7 * (static_cast<double>(area[1]) - area[0]) &&
               stars.y[l] > 0.3 * area[3] && stars.y[l] < area[3] + 0.7 * (static_cast<double>(area[2]) - area[3]);
    };
    // Each loop also stops once 39 figures are collected, so candidates come in order of the star
    // numbers l, p, o.
    for (int l = 0; l < count && static_cast<int>(out.figures.size()) < kMaxCandidates; ++l) {
        if (!inArea(l)) continue;
        for (int p = 0; p < count && static_cast<int>(out.figures.size()) < kMaxCandidates; ++p) {
            if (p == l || !near(d(l, p), sides[0][1], tolerance)) continue;
            for (int o = 0; o < count && static_cast<int>(out.figures.size()) < kMaxCandidates; ++o) {
                if (o == l || o == p || !near(d(l, o), sides[0][2], tolerance) ||
                    !near(d(p, o), sides[1][2], tolerance))
                    continue;
                out.figures.push_back({l, p, o, -1, -1, -1});
            }
        }
    }
    // many marks a list at or next to the cap of 39.
    out.many = out.figures.size() >= 38;

    // Each further star fits its sides to all stars before it within twice the tolerance.
    const int wide = 2 * tolerance;
    const auto extend = [&](std::array<int, 6>& figure, int role) {
        int fitsFound = 0;
        for (int m = 0; m < count; ++m) {
            // Stars already in roles 0 .. role - 1 are skipped.
            if (std::find(figure.begin(), figure.begin() + role, m) != figure.begin() + role) continue;
            bool fits = true;
            // Only sides[k][role] with k < role is read, the upper half of the table.
            for (int k = 0; k < role && fits; ++k) fits = near(d(m, figure[k]), sides[k][role], wide);
            if (!fits) continue;
            // Each fitting star overwrites the role, so the highest-numbered one stays, while the
            // return counts them all.
            figure[role] = m;
            ++fitsFound;
        }
        return fitsFound;
    };
    for (auto& figure : out.figures) {
        // found4 .. found6 add up fitting stars, not figures; a role is tried only when every role
        // before it was filled.
        if (n >= 4) out.found4 += extend(figure, 3);
        if (n >= 5 && figure[3] >= 0) out.found5 += extend(figure, 4);
        if (n >= 6 && figure[3] >= 0 && figure[4] >= 0) out.found6 += extend(figure, 5);
    }
    return out;
}

} // namespace brelmo

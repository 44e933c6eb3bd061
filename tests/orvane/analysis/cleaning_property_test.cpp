/*
 * Property check that cleaning and averaging keep every per-point array of the light-curve model
 * in step. Encode fills each array listed by PointArrays with a value coded from the point's
 * original index, its array and its star row. Points are then switched off at random by negating
 * their JD, and the expected output points are predicted as runs of original indices. One of
 * CleanPoints, SwitchOffFainterThanMean followed by CleanPoints, AveragePointPairs or
 * AveragePointDays is applied. ExpectRuns then compares every output value with its array's
 * MergeRule applied to its run, and the zoom indices must come back reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/analysis/point_averaging.h"
#include "orvane/files/point_order.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Every array of the list holds an affine code of the point's original index, each array and star row its own,
// so a value that moved without its point, or a run merged from the wrong points, shows.
constexpr double kJD0 = 2459000.0;
// With 0.3 d per index, each calendar day holds three or four points; AveragePointDays groups by
// this.
constexpr double kJDStep = 0.3; // three or four points a night

// Gives each array and star row its own constant. For example, array 2 row 1 gives 1.05.
double Offset(int array, int row) { return 0.5 * array + 0.05 * row; }

// Codes are affine in the index, so the mean of the codes over a run equals the code at the run's
// mean index. JD (array 3) is kJD0 + 0.3 * index. Other doubles are 1000 + index + 100 * row.
// Floats are 0.25 * index + Offset, so array 1 row 0 index 4 gives 1.5.
double Code(const PointArray& a, int array, int row, int index) {
    if (a.elementSize == sizeof(double)) return array == 3 ? kJD0 + kJDStep * index : 1000.0 + index + 100.0 * row;
    return 0.25 * index + Offset(array, row);
}

// Writes n points into every array, and into each star row up to rows for per-star arrays. Integer
// rules store the index or index % 3, and Date stores the index as month.
void Encode(LightCurveModel& v, int n, int rows) {
    const auto arrays = PointArrays();
    for (std::size_t a = 0; a < arrays.size(); ++a)
        for (int row = 0; row < (arrays[a].perStar ? rows : 1); ++row) {
            unsigned char* bytes = arrays[a].data(v, row);
            for (int i = 0; i < n; ++i) {
                const double code = Code(arrays[a], static_cast<int>(a), row, i);
                if (arrays[a].rule == MergeRule::First)
                    reinterpret_cast<int*>(bytes)[i] = i;
                else if (arrays[a].rule == MergeRule::Pictures)
                    reinterpret_cast<int*>(bytes)[i] = i % 3; // 0 stands for one picture, as read
                else if (arrays[a].rule == MergeRule::Date)
                    reinterpret_cast<DateTimeRecord*>(bytes)[i] = {2000 + i, i, 1, 0, 0, 0};
                else if (arrays[a].elementSize == sizeof(double))
                    reinterpret_cast<double*>(bytes)[i] = code;
                else
                    reinterpret_cast<float*>(bytes)[i] = static_cast<float>(code);
            }
        }
    // m_nPoints is set last, after every array holds the n points.
    v.m_nPoints = n;
}

using Runs = std::vector<std::vector<int>>;

// Checks that output point g of every array is the merge of run g.
void ExpectRuns(LightCurveModel& v, const Runs& runs, int rows) {
    // ASSERT leaves only this helper; the caller's loop goes on with the next case.
    ASSERT_EQ(v.m_nPoints, static_cast<int>(runs.size()));
    const auto arrays = PointArrays();
    for (std::size_t a = 0; a < arrays.size(); ++a)
        for (int row = 0; row < (arrays[a].perStar ? rows : 1); ++row) {
            const unsigned char* bytes = arrays[a].data(v, row);
            for (std::size_t g = 0; g < runs.size(); ++g) {
                const std::vector<int>& run = runs[g];
                // mean and spread are taken over the original indices and squares over the codes.
                // Each merge rule below is checked against these.
                double mean = 0, squares = 0, spread = 0;
                for (int i : run) mean += i;
                mean /= static_cast<double>(run.size());
                for (int i : run) {
                    const double code = Code(arrays[a], static_cast<int>(a), row, i);
                    squares += code * code;
                    spread += (i - mean) * (i - mean);
                }
                SCOPED_TRACE(testing::Message() << "array " << a << " row " << row << " point " << g);
                switch (arrays[a].rule) {
                    case MergeRule::First: EXPECT_EQ(reinterpret_cast<const int*>(bytes)[g], run.front()); break;
                    case MergeRule::Pictures: {
                        int pictures = 0;
                        // A stored 0 or 1 both count as one picture. For run {3, 4}, 3 % 3 = 0 and
                        // 4 % 3 = 1 count 1 + 1 = 2.
                        for (int i : run) pictures += std::max(i % 3, 1);
                        // 0 and 1 both stand for one picture: a kept point keeps what it held.
                        EXPECT_EQ(std::max(reinterpret_cast<const int*>(bytes)[g], 1), pictures);
                        break;
                    }
                    case MergeRule::Date: {
                        // A merged date keeps the first point's month but gets year 0. A single
                        // point keeps 2000 + its index.
                        const DateTimeRecord d = reinterpret_cast<const DateTimeRecord*>(bytes)[g];
                        EXPECT_EQ(d.month, run.front());
                        EXPECT_EQ(d.year, run.size() > 1 ? 0 : 2000 + run.front());
                        break;
                    }
                    case MergeRule::Error:
                        // The merged error is the root of the summed squared errors divided by the
                        // count; codes 1 and 2 give sqrt(5) / 2.
                        EXPECT_NEAR(reinterpret_cast<const float*>(bytes)[g], std::sqrt(squares) / run.size(), 1e-4);
                        break;
                    case MergeRule::Scatter:
                        // The population standard deviation of the codes. Run {2, 4} has mean 3
                        // and spread 2, giving 0.25 * 1 = 0.25.
                        if (run.size() > 1) { // V, B, R step by 0.25 per index
                            EXPECT_NEAR(reinterpret_cast<const float*>(bytes)[g], 0.25 * std::sqrt(spread / run.size()),
                                        1e-5);
                        }
                        break;
                    default:
                        // The plain mean. For the JD run {0, 1} the expected value is kJD0 + 0.3 *
                        // 0.5 = kJD0 + 0.15.
                        if (arrays[a].elementSize == sizeof(double))
                            EXPECT_NEAR(reinterpret_cast<const double*>(bytes)[g],
                                        Code(arrays[a], static_cast<int>(a), row, 0) +
                                            (Code(arrays[a], static_cast<int>(a), row, 1) -
                                             Code(arrays[a], static_cast<int>(a), row, 0)) *
                                                mean,
                                        1e-6);
                        else
                            EXPECT_NEAR(reinterpret_cast<const float*>(bytes)[g],
                                        0.25 * mean + Offset(static_cast<int>(a), row), 1e-4);
                }
            }
        }
}

// stars is the star count, noCompStrip goes into m_bNoCompStrip, and points is the point count.
struct Layout {
    int stars;
    int noCompStrip;
    int points;
};

} // namespace

TEST(CleaningProperty, EveryArrayStaysInStepThroughCleaningAndAveraging) {
    std::mt19937 random(21);
    // The layouts include a single star, a layout with zero stars and noCompStrip set, and curves
    // of just two points and one point.
    const Layout layouts[] = {{1, 0, 40}, {6, 0, 41}, {0, 1, 37}, {6, 0, 2}, {6, 0, 1}};
    enum class Command { Clean, Pairs, Days, MaximaOnly };
    // One model serves every case; Encode rewrites every array and m_nPoints before each command.
    auto model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    for (const Layout& layout : layouts)
        for (Command command : {Command::Clean, Command::Pairs, Command::Days, Command::MaximaOnly}) {
            SCOPED_TRACE(testing::Message() << "stars " << layout.stars << " points " << layout.points << " command "
                                            << static_cast<int>(command));
            v.m_nStars = layout.stars;
            v.m_nPointsBeforeAdd = 0;
            v.m_bNoCompStrip = layout.noCompStrip;
            // The number of star rows that move with a point depends on the star count and
            // noCompStrip.
            const int rows = MovedStarRows(v);
            Encode(v, layout.points, rows);
            // A third of the points switched off at random.
            std::vector<int> kept;
            // A negated JD switches the point off. kept lists the expected survivors in ascending
            // index order.
            for (int i = 0; i < layout.points; ++i)
                if (random() % 3 == 0)
                    v.m_dJD[i] = -v.m_dJD[i];
                else if (command != Command::MaximaOnly)
                    kept.push_back(i);
            if (command == Command::MaximaOnly) {
                // The V codes rise with the index: the points at or below the mean of those on are kept.
                double sum = 0;
                int on = 0;
                for (int i = 0; i < layout.points; ++i)
                    if (v.m_dJD[i] > 0) sum += v.m_fMag[i], ++on;
                kept.clear();
                for (int i = 0; i < layout.points; ++i)
                    if (v.m_dJD[i] > 0 && v.m_fMag[i] <= sum / on) kept.push_back(i);
            }
            Runs runs;
            std::vector<int> scratch;
            switch (command) {
                case Command::Clean:
                    for (int i : kept) runs.push_back({i});
                    CleanPoints(v, scratch);
                    break;
                case Command::MaximaOnly:
                    for (int i : kept) runs.push_back({i});
                    SwitchOffFainterThanMean(v);
                    CleanPoints(v, scratch);
                    break;
                case Command::Pairs:
                    // Consecutive kept points pair up, and an odd last one is dropped: kept {0, 2,
                    // 5} gives the single run {0, 2}.
                    for (std::size_t k = 0; k + 1 < kept.size(); k += 2) runs.push_back({kept[k], kept[k + 1]});
                    AveragePointPairs(v, scratch);
                    break;
                case Command::Days:
                    for (int i : kept) {
                        // Indices 0 to 3 fall on day 2459000 (up to .9) and index 4 (2459001.2)
                        // starts the next day. Since kept ascends, a point either joins the last
                        // run or opens a new one.
                        const auto day = [](int index) { return std::floor(kJD0 + kJDStep * index); };
                        if (runs.empty() || day(runs.back().front()) != day(i))
                            runs.push_back({i});
                        else
                            runs.back().push_back(i);
                    }
                    AveragePointDays(v, scratch);
                    break;
            }
            ExpectRuns(v, runs, rows);
            // After every command the zoom covers all remaining points: from index 0 to n - 1,
            // with 0 when none are left, at zoom level 0.
            EXPECT_EQ(v.m_iJDmin, 0);
            EXPECT_EQ(v.m_iJDmax, std::max(v.m_nPoints - 1, 0));
            EXPECT_EQ(v.m_nZoomLevel, 0);
        }
}

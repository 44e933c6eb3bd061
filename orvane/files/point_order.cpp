/*
 * Moves the values of every per-point array of LightCurveModel together: a table lists each
 * array's element size, merge rule, whether it is a per-star plane, its scatter channel and an
 * accessor to its raw bytes. ForEachArray walks that table in order and visits each moved star row
 * of a per-star plane. Each public operation hands every array's bytes to a routine chosen by
 * element size (reordering, gathering) or by merge rule (merging runs). All work happens in the
 * model's own arrays, and only reordering copies through a scratch buffer that the arrays share.
 * The scatter entries come first in the table, so they are computed from magnitudes that have not
 * been merged yet.
 */
#include "orvane/files/point_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// Lets the table's accessors return any member array as raw bytes for the copy routines, which
// work by element size.
template <typename T>
unsigned char* Bytes(T* p) {
    return reinterpret_cast<unsigned char*>(p);
}

// The element size comes from the member's first element, and the accessor ignores the row
// argument.
#define POINT_ARRAY(member, rule)                                                                                      \
    {                                                                                                                  \
        sizeof(LightCurveModel::member[0]), rule, false, 0, [](LightCurveModel& v, int) { return Bytes(v.member); }    \
    }
// The element size comes from a single cell, and the accessor returns the requested star row of
// the two-dimensional member.
#define STAR_PLANE(member, rule)                                                                                       \
    {                                                                                                                  \
        sizeof(LightCurveModel::member[0][0]), rule, true, 0,                                                          \
            [](LightCurveModel& v, int row) { return Bytes(v.member[row]); }                                           \
    }
// Each channel has its own row of m_fPairScatter, and the entry carries that channel so that
// MergeArray knows which magnitudes to read.
#define SCATTER(channel)                                                                                               \
    {                                                                                                                  \
        sizeof(float), MergeRule::Scatter, false, channel,                                                             \
            [](LightCurveModel& v, int) { return Bytes(v.m_fPairScatter[channel]); }                                   \
    }

// Order matters: ForEachArray visits the entries from top to bottom, and Scatter reads m_fMag,
// m_fMagB and m_fMagR, which are merged further down.
const PointArray kPointArrays[] = {
    SCATTER(0),
    SCATTER(1),
    SCATTER(2),
    POINT_ARRAY(m_dJD, MergeRule::Mean),
    POINT_ARRAY(m_fMag, MergeRule::Magnitude),
    POINT_ARRAY(m_fMagB, MergeRule::Magnitude),
    POINT_ARRAY(m_fMagR, MergeRule::Magnitude),
    POINT_ARRAY(m_nPointDataSet, MergeRule::First),
    POINT_ARRAY(m_nPointPictures, MergeRule::Pictures),
    POINT_ARRAY(m_date, MergeRule::Date),
    POINT_ARRAY(m_nCamera, MergeRule::First),
    POINT_ARRAY(m_fMagErr, MergeRule::Error),
    POINT_ARRAY(m_fFourierMag, MergeRule::Magnitude),
    STAR_PLANE(m_fStarMag, MergeRule::Magnitude),
    STAR_PLANE(m_fStarMagB, MergeRule::Magnitude),
    STAR_PLANE(m_fStarMagR, MergeRule::Magnitude),
    STAR_PLANE(m_dStarFlux, MergeRule::Mean),
    STAR_PLANE(m_dStarFluxB, MergeRule::Mean),
    STAR_PLANE(m_dStarFluxR, MergeRule::Mean),
    STAR_PLANE(m_fInstMagG, MergeRule::Magnitude),
    STAR_PLANE(m_fInstMagB, MergeRule::Magnitude),
    STAR_PLANE(m_fInstMagR, MergeRule::Magnitude),
};

#undef POINT_ARRAY
#undef STAR_PLANE
#undef SCATTER

// Calls f(bytes, array) for every array and every moved row of the per-star planes.
template <typename F>
void ForEachArray(LightCurveModel& v, int starRows, F f) {
    // starRows is clamped to 0 .. kMaxStars, so a negative value moves no star rows.
    const int rows = std::clamp(starRows, 0, kMaxStars);
    for (const PointArray& a : kPointArrays) {
        if (!a.perStar)
            f(a.data(v, 0), a);
        else
            for (int row = 0; row < rows; ++row) f(a.data(v, row), a);
    }
}

// data[first + i] = old data[first + order[i]], through one scratch buffer reused for every array.
template <typename T>
void Permute(T* data, int first, const std::vector<int>& order, std::vector<unsigned char>& scratch) {
    // Worked: order {2, 0, 1} over a, b, c gives c, a, b. The values go through scratch first
    // because writing in place would overwrite values that later reads still need.
    const std::size_t n = order.size();
    // The buffer grows only when an array needs more bytes than any array before it.
    scratch.resize(n * sizeof(T));
    T* moved = reinterpret_cast<T*>(scratch.data());
    for (std::size_t i = 0; i < n; ++i) std::memcpy(&moved[i], &data[first + order[i]], sizeof(T));
    std::memcpy(data + first, moved, n * sizeof(T));
}

template <typename T>
void Gather(T* data, std::span<const int> kept) {
    // kept ascends, so every source lies at or after its target: one forward pass in place.
    const std::size_t n = kept.size();
    std::size_t i = 0;
    while (i < n && kept[i] == static_cast<int>(i)) ++i; // the untouched head
    // Worked: with kept {0, 1, 4, 6}, slots 0 and 1 stay, slot 2 takes point 4 and slot 3 takes
    // point 6. Slots from kept.size() on keep their old values.
    for (; i < n; ++i) std::memcpy(&data[i], &data[kept[i]], sizeof(T));
}

template <typename T>
void DispatchBySize(unsigned char* bytes, std::size_t size, T&& f) {
    // Permute and Gather only copy with memcpy, so the pointer type sets only the stride, and the
    // 4-byte int arrays pass through the float branch. Any other size is taken as a
    // DateTimeRecord.
    switch (size) {
        case 4: f(reinterpret_cast<float*>(bytes)); break;
        case 8: f(reinterpret_cast<double*>(bytes)); break;
        default: f(reinterpret_cast<DateTimeRecord*>(bytes)); break;
    }
}

// The usable magnitudes of one run: their sum, the sum of their squares and their count.
struct MagnitudeRun {
    double sum = 0;
    int count = 0;
};

// at maps run positions to point indices, and a magnitude counts only when IsUsableMagnitude
// accepts it.
MagnitudeRun UsableMagnitudes(const float* mags, const int* at, int begin, int end) {
    MagnitudeRun run;
    for (int i = begin; i < end; ++i)
        if (IsUsableMagnitude(mags[at[i]])) {
            run.sum += mags[at[i]];
            ++run.count;
        }
    return run;
}

const float* ChannelMagnitudes(const LightCurveModel& v, int channel) {
    // Any channel other than 0 and 1 reads the R magnitudes.
    return channel == 0 ? v.m_fMag : channel == 1 ? v.m_fMagB : v.m_fMagR;
}

// Calls body(g, begin, end) for every run g.
template <typename Body>
void ForRuns(std::span<const int> ends, Body body) {
    // Run g starts where run g - 1 ended, and run 0 starts at position 0.
    int begin = 0;
    for (std::size_t g = 0; g < ends.size(); ++g) {
        body(g, begin, ends[g]);
        begin = ends[g];
    }
}

// Merges the runs of one array into slots 0 .. runs - 1; run g covers the points at[ends[g-1]] .. at[ends[g] - 1].
// `at` ascends, so slot g never lies after the first point of run g: the runs ahead are read before they are
// overwritten.
void MergeArray(LightCurveModel& v, unsigned char* bytes, const PointArray& a, const int* at,
                std::span<const int> ends) {
    switch (a.rule) {
        case MergeRule::Mean: {
            double* d = reinterpret_cast<double*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                double sum = 0;
                for (int i = begin; i < end; ++i) sum += d[at[i]];
                // The division relies on each run holding at least one point.
                d[g] = sum / (end - begin);
            });
            break;
        }
        case MergeRule::Magnitude: {
            float* m = reinterpret_cast<float*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                const MagnitudeRun run = UsableMagnitudes(m, at, begin, end);
                // Worked: a run whose usable magnitudes are 12.0 and 12.4 merges to 12.2. With no
                // usable magnitude, the first point's value is kept unchanged.
                m[g] = run.count > 0 ? static_cast<float>(run.sum / run.count) : m[at[begin]];
            });
            break;
        }
        case MergeRule::First:
            ForRuns(ends, [&](std::size_t g, int begin, int) {
                // The copy is bytewise with elementSize, so this rule serves int and float arrays
                // alike.
                std::memcpy(bytes + g * a.elementSize, bytes + static_cast<std::size_t>(at[begin]) * a.elementSize,
                            a.elementSize);
            });
            break;
        case MergeRule::Date: {
            DateTimeRecord* d = reinterpret_cast<DateTimeRecord*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                d[g] = d[at[begin]];
                // Year 0 marks a date merged from more than one point, while a single-point run
                // keeps its record unchanged.
                if (end - begin > 1) d[g].year = 0;
            });
            break;
        }
        case MergeRule::Error: {
            float* e = reinterpret_cast<float*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                double squares = 0;
                for (int i = begin; i < end; ++i) squares += static_cast<double>(e[at[i]]) * e[at[i]];
                // Worked: errors 0.03 and 0.04 give sqrt(0.0025) / 2 = 0.025.
                e[g] = static_cast<float>(std::sqrt(squares) / (end - begin));
            });
            break;
        }
        case MergeRule::Pictures: {
            int* n = reinterpret_cast<int*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                int sum = 0;
                // A count of 0 or less still stands for one picture, so counts 0 and 3 give 4.
                for (int i = begin; i < end; ++i) sum += std::max(n[at[i]], 1);
                n[g] = sum;
            });
            break;
        }
        case MergeRule::Scatter: {
            // The magnitudes are read straight from the model and are still unmerged, because the
            // scatter entries come before them in kPointArrays.
            const float* m = ChannelMagnitudes(v, a.channel);
            float* out = reinterpret_cast<float*>(bytes);
            ForRuns(ends, [&](std::size_t g, int begin, int end) {
                const MagnitudeRun run = UsableMagnitudes(m, at, begin, end);
                double squares = 0;
                if (run.count > 0) {
                    const double mean = run.sum / run.count;
                    for (int i = begin; i < end; ++i)
                        if (IsUsableMagnitude(m[at[i]])) squares += (m[at[i]] - mean) * (m[at[i]] - mean);
                }
                // Worked: usable values 12.0 and 12.4 have mean 12.2, the squares are 0.04 + 0.04,
                // and sqrt(0.08 / 2) = 0.2. A run without usable magnitudes gets 0.
                out[g] = run.count > 0 ? static_cast<float>(std::sqrt(squares / run.count)) : 0.0f;
            });
            break;
        }
    }
}

} // namespace

std::span<const PointArray> PointArrays() { return kPointArrays; }

// An m_nStars of 0 or 1 still moves rows 0 and 1, and the result never exceeds kMaxStars.
int MovedStarRows(const LightCurveModel& v) { return std::clamp(std::max(v.m_nStars, 2), 0, kMaxStars); }

std::vector<int> StableJDOrder(const double* jd, int first, int count) {
    // The entries are offsets from first (0 .. count - 1), the form ReorderPoints takes. A
    // negative count gives an empty order.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps equal JDs in their old order: JDs 5, 3, 3 give {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return jd[first + a] < jd[first + b]; });
    return order;
}

void ReorderPoints(LightCurveModel& v, int first, const std::vector<int>& order, int starRows) {
    // An empty order, a negative first or a range past kMaxPoints returns without touching any
    // array.
    if (order.empty() || first < 0 || first + static_cast<long>(order.size()) > kMaxPoints) return;
    std::vector<unsigned char> scratch;
    ForEachArray(v, starRows, [&](unsigned char* bytes, const PointArray& a) {
        DispatchBySize(bytes, a.elementSize, [&](auto* data) { Permute(data, first, order, scratch); });
    });
}

bool SortPointsByJD(LightCurveModel& v, int first, int count, int starRows) {
    if (first < 0 || count < 2 || first + count > kMaxPoints) return false;
    const std::vector<int> order = StableJDOrder(v.m_dJD, first, count);
    bool moved = false;
    // The loop stops at the first offset that is out of place. An order that is already the
    // identity leaves the arrays unwritten and returns false.
    for (std::size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != static_cast<int>(i);
    if (moved) ReorderPoints(v, first, order, starRows);
    return moved;
}

void GatherPoints(LightCurveModel& v, std::span<const int> kept, int starRows) {
    // More kept points than kMaxPoints returns without change, and an empty kept runs no copies.
    if (kept.size() > static_cast<std::size_t>(kMaxPoints)) return;
    ForEachArray(v, starRows, [&](unsigned char* bytes, const PointArray& a) {
        DispatchBySize(bytes, a.elementSize, [&](auto* data) { Gather(data, kept); });
    });
}

void MergePointRuns(LightCurveModel& v, std::span<const int> points, std::span<const int> groupEnds, int starRows) {
    // Worked: points {3, 4, 7, 9} with groupEnds {2, 4} merge points 3 and 4 into slot 0 and
    // points 7 and 9 into slot 1. An empty groupEnds or a last end past points returns without
    // change.
    if (groupEnds.empty() || groupEnds.back() > static_cast<int>(points.size()) || points.size() > kMaxPoints) return;
    ForEachArray(v, starRows,
                 [&](unsigned char* bytes, const PointArray& a) { MergeArray(v, bytes, a, points.data(), groupEnds); });
}

} // namespace orvane

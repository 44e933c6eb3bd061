#include "orvane/files/point_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// data[first + i] = old data[first + order[i]], through one scratch buffer reused for every array.
template <typename T>
void Permute(T* data, int first, const std::vector<int>& order, std::vector<unsigned char>& scratch) {
    const std::size_t n = order.size();
    scratch.resize(n * sizeof(T));
    T* moved = reinterpret_cast<T*>(scratch.data());
    for (std::size_t i = 0; i < n; ++i) std::memcpy(&moved[i], &data[first + order[i]], sizeof(T));
    std::memcpy(data + first, moved, n * sizeof(T));
}

} // namespace

std::vector<int> StableJDOrder(const double* jd, int first, int count) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return jd[first + a] < jd[first + b]; });
    return order;
}

void ReorderPoints(LightCurveModel& v, int first, const std::vector<int>& order, int starRows) {
    if (order.empty() || first < 0 || first + static_cast<long>(order.size()) > kMaxPoints) return;
    const int rows = std::clamp(starRows, 0, kMaxStars);
    std::vector<unsigned char> scratch;
    Permute(v.m_dJD, first, order, scratch);
    Permute(v.m_fMag, first, order, scratch);
    Permute(v.m_fMagB, first, order, scratch);
    Permute(v.m_fMagR, first, order, scratch);
    Permute(v.m_nPointDataSet, first, order, scratch);
    Permute(v.m_date, first, order, scratch);
    Permute(v.m_nCamera, first, order, scratch);
    Permute(v.m_fMagErr, first, order, scratch);
    Permute(v.m_fFourierMag, first, order, scratch);
    for (int k = 0; k < rows; ++k) {
        Permute(v.m_fStarMag[k], first, order, scratch);
        Permute(v.m_fStarMagB[k], first, order, scratch);
        Permute(v.m_fStarMagR[k], first, order, scratch);
        Permute(v.m_dStarFlux[k], first, order, scratch);
        Permute(v.m_dStarFluxB[k], first, order, scratch);
        Permute(v.m_dStarFluxR[k], first, order, scratch);
        Permute(v.m_fInstMagG[k], first, order, scratch);
        Permute(v.m_fInstMagB[k], first, order, scratch);
        Permute(v.m_fInstMagR[k], first, order, scratch);
    }
}

bool SortPointsByJD(LightCurveModel& v, int first, int count, int starRows) {
    if (first < 0 || count < 2 || first + count > kMaxPoints) return false;
    const std::vector<int> order = StableJDOrder(v.m_dJD, first, count);
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != static_cast<int>(i);
    if (moved) ReorderPoints(v, first, order, starRows);
    return moved;
}

} // namespace orvane

/*
 * Indexes stars by declination once, with uncomputed positions sorted to the end. Each query is
 * then a binary search over an open declination window plus a wrapped right-ascension test.
 */
#include "brelmo/measure/catalogue_match.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brelmo {

CatalogueMatcher::CatalogueMatcher(const double* ra, const double* dec, int count, double tolerance)
    : ra_(ra), tolerance_(tolerance) {
    order_.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order_.begin(), order_.end(), 0);
    // A position that could not be computed sorts last and matches nothing.
    const auto key = [dec](int i) { return std::isnan(dec[i]) ? HUGE_VAL : dec[i]; };
    std::stable_sort(order_.begin(), order_.end(), [&key](int a, int b) { return key(a) < key(b); });
    sortedDec_.reserve(order_.size());
    for (int i : order_) sortedDec_.push_back(key(i));
}

const std::vector<int>& CatalogueMatcher::matches(SkyPoint at) {
    found_.clear();
    // upper_bound together with the strict < below makes the window open: a star exactly
    // `tolerance` away in declination never matches.
    auto it = std::upper_bound(sortedDec_.begin(), sortedDec_.end(), at.dec - tolerance_);
    for (; it != sortedDec_.end() && *it < at.dec + tolerance_; ++it) {
        const int star = order_[static_cast<std::size_t>(it - sortedDec_.begin())];
        if (std::fabs(WrapRaDifference(ra_[star] - at.ra)) < tolerance_) found_.push_back(star);
    }
    std::sort(found_.begin(), found_.end());
    // The same member vector is returned each time; the next call clears and refills it.
    return found_;
}

} // namespace brelmo

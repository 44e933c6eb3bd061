#pragma once

// What an edit, a recalculation or an added file of the light curve leaves of the view that is shown.

#include "orvane/model/light_curve_model.h"

namespace orvane {

// While the O-C view shows a list, the time bounds are its diagram's axis: an edit of the light curve leaves them
// (the curve gets its own bounds back when it is shown again). With `keep` false nothing is kept.
class KeepOCAxis {
public:
    explicit KeepOCAxis(LightCurveModel& v, bool keep = true)
        : v_(v), keep_(keep && v.m_bBRView == 1), jdMin_(v.m_dJDmin), jdMax_(v.m_dJDmax) {}
    ~KeepOCAxis() {
        if (!keep_) return;
        v_.m_dJDmin = jdMin_;
        v_.m_dJDmax = jdMax_;
    }
    KeepOCAxis(const KeepOCAxis&) = delete;
    KeepOCAxis& operator=(const KeepOCAxis&) = delete;

private:
    LightCurveModel& v_;
    bool keep_;
    double jdMin_, jdMax_;
};

// The fold's elements (an epoch moved by a click) and the O-C ephemeris are the user's, and so is the O-C
// diagram's axis: a recalculation of the magnitudes or a file added to the curve leaves them. Only the light-curve
// view takes the first time and the span of the curve as its elements, as its axis is drawn from them. With
// `keep` false nothing is kept (a file that replaces the curve).
class KeepViewElements {
public:
    explicit KeepViewElements(LightCurveModel& v, bool keep = true)
        : v_(v), axis_(v, keep), keep_(keep && v.m_bLightCurveView != 1), period_(v.m_dPeriod), epoch_(v.m_dEpoch) {}
    ~KeepViewElements() {
        if (!keep_) return;
        v_.m_dPeriod = period_;
        v_.m_dEpoch = epoch_;
    }
    KeepViewElements(const KeepViewElements&) = delete;
    KeepViewElements& operator=(const KeepViewElements&) = delete;

private:
    LightCurveModel& v_;
    KeepOCAxis axis_;
    bool keep_;
    double period_, epoch_;
};

} // namespace orvane

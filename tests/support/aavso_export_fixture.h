/*
 * Fills a LightCurveModel in place with fixed values rather than computed ones. Star column 0 is
 * the variable and column 1 the check star, each with V, B and R magnitudes per point and averages
 * set by hand.
 */
#pragma once

// A small light curve for the AAVSO exports: four points of AR_HER over two nights, the second switched off, with
// V, B and R and check star 1.

#include "orvane/model/light_curve_model.h"
#include "platform/text.h"

namespace testing_support {

inline void FillAavsoFixture(orvane::LightCurveModel& v, const char* filter) {
    v.m_strStarName = "AR_HER";
    platform::copyText(v.m_szFilter, sizeof v.m_szFilter, filter);
    platform::copyText(v.m_szCheckStar, sizeof v.m_szCheckStar, "K1");
    platform::copyText(v.m_szChart, sizeof v.m_szChart, "X27");
    platform::copyText(v.m_szCamera, sizeof v.m_szCamera, "ATIK");
    platform::copyText(v.m_szTelescope, sizeof v.m_szTelescope, "C8");
    platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "AB");
    v.m_strSourceProgram.clear();
    v.m_nHJD = 0;
    v.m_iStar = 1;
    v.m_nStars = 3;
    v.m_nPoints = 4;
    v.m_bChannelV = v.m_bChannelB = v.m_bChannelR = 1;
    v.m_fMagError[0] = 0.012f;
    v.m_fMagError[1] = 0.013f;
    v.m_fMagError[2] = 0.014f;
    // Point 1's JD is stored negated, which goes with its being switched off; m_dJDmin and
    // m_dJDmax below are the first and last JDs.
    const double jd[4] = {2460100.4, -2460100.45, 2460100.5, 2460101.4};
    const float mag[4] = {11.1f, 11.2f, 11.5f, 11.4f};
    for (int i = 0; i < 4; ++i) {
        v.m_dJD[i] = jd[i];
        v.m_fMag[i] = v.m_fStarMag[0][i] = mag[i];
        // B is always V plus 0.5 and R is V minus 0.25, so the averages below follow: the V mean
        // of 11.1, 11.2, 11.5 and 11.4 is 11.3, B gives 11.8 and R gives 11.05.
        v.m_fMagB[i] = v.m_fStarMagB[0][i] = mag[i] + 0.5f;
        v.m_fMagR[i] = v.m_fStarMagR[0][i] = mag[i] - 0.25f;
        v.m_fStarMag[1][i] = 10.0f + 0.01f * static_cast<float>(i);
        v.m_fStarMagB[1][i] = 10.5f;
        v.m_fStarMagR[1][i] = 9.75f;
    }
    v.m_dJDmin = 2460100.4;
    v.m_dJDmax = 2460101.4;
    v.m_fStarAvg[0] = 11.3f;
    v.m_fStarSigma[0] = 0.05f;
    v.m_fStarAvgB[0] = 11.8f;
    v.m_fStarSigmaB[0] = 0.06f;
    v.m_fStarAvgR[0] = 11.05f;
    v.m_fStarSigmaR[0] = 0.04f;
    v.m_fStarAvg[1] = 10.01f;
    v.m_fStarAvgB[1] = 10.5f;
    v.m_fStarAvgR[1] = 9.75f;
    v.m_fCompMagV[1] = 10.0f;
    v.m_fCompMagB[1] = 10.5f;
    v.m_fCompMagR[1] = 9.8f;
}

} // namespace testing_support

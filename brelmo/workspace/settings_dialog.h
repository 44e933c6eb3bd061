#pragma once

// The settings dialog Einstellungen: star search, brightness measurement and standard processing. The view
// copies its members in before it opens and takes them back after OK; the dialog only checks them.

#include <string>

#include "platform/dialog.h"

namespace brelmo {

class Einstellungen : public platform::Dialog {
public:
    Einstellungen();
    void exchange(platform::DataExchange& dx) override;
    void onOk() override;
    void onCancel() override;

    int m_nDeltaHell = 0;
    int m_bInfoMode = 0;
    float m_fMinStarDistance = 0;
    int m_nFilterRuns = 0;
    int m_nRangePixels = 0;
    int m_bMethodAperture = 0;
    int m_bMethodMaximum = 0;
    int m_bMethodBorderline = 0;
    int m_bMethodRing = 0;
    int m_bStdSearchStars = 0;
    int m_nSmoothings = 0;
    int m_nBrighterSteps = 0;
    int m_nSmallerSteps = 0;
    int m_nSubtractOffset = 0;
    int m_nBorder = 0;
    double m_dToleranceArcSec = 0;
    int m_bStdMeasure = 0;
    int m_nApertureRadius = 1;
    int m_bHideProblemStars = 0;
    int m_bSave = 1;
    int m_bStdSubtract = 0;
    int m_bStdFlatten = 0;
    int m_bStdPsfFilter = 0;
    int m_nFixRing = 0;
    int m_bStdCentroid = 0;
    int m_bStdRingMax = 0;
    std::string m_strTimeZone;
    int m_nEnvironmentRadius = 2;
    int m_nWantedStars = 2;
    int m_bStdHotPixel = 0;
    int m_bFirstIsMaster = 0;
    int m_bInvertRaw = 0;
};

} // namespace brelmo

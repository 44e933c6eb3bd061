#pragma once

// The dialog Periode: the elements of the fold, the period-search range and the settings of the O-C diagram
// and the Blazhko searches. The caller fills the fields, runs it and takes them back.

#include <string>

#include "platform/dialog.h"

namespace orvane {

class Periode : public platform::Dialog {
public:
    Periode();
    void exchange(platform::DataExchange& dx) override;
    // Divides the period by the divisor; refuses a divisor of 0 and a period that is not positive and finite.
    void onOk() override;

    std::string m_strStarName;
    double m_dEpoch = 0;
    double m_dPeriod = 0;
    int m_nSommerzeit = 0;
    double m_dBlazhkoAmp = 0;
    double m_dBlazhkoPeriod = 0;
    double m_dBlazhkoPhase = 0;
    double m_dBlazhkoTo = 0;
    double m_dBlazhkoFrom = 0;
    float m_fErrorLimit = 0;
    double m_dPeriodTo = 0;
    double m_dPeriodStep = 0;
    double m_dPeriodFrom = 0;
    float m_fDivisor = 1.0f;
    float m_fPeriodDelta = 0;
    float m_fEpochDelta = 0;
    float m_fOCCycles = 0;
    float m_fOCOffset = 0;
    int m_bOCFixRight = 0;
    int m_bOCFixLeft = 0;
    double m_dQuadTerm = 0;
};

} // namespace orvane

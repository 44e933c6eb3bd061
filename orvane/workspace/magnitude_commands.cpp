// The magnitude calculation of the light-curve window: JD of every point from its date, the photometry of the
// model's planes, and the means, ranges and eliminations that follow.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/analysis/point_averaging.h"
#include "orvane/analysis/time_conversion.h"
#include "orvane/files/magnitude.h"
#include "orvane/files/magnitude_statistics.h"
#include "orvane/files/summer_time.h"
#include "orvane/model/point_interval.h"
#include "orvane/workspace/period_view.h"

namespace orvane {

namespace {

// Whether a text held in a fixed array contains a pattern; the scan stops at the array's end.
bool ArrayTextContains(const char* text, std::size_t size, std::string_view pattern) {
    return std::string_view(text, strnlen(text, size)).find(pattern) != std::string_view::npos;
}

std::string WithPointCount(const char* text, int points) {
    return std::string(text) + "\n(" + std::to_string(points) + " Punkte)";
}

void TakeIntoRange(float magnitude, float& low, float& high) {
    if (!IsUsableMagnitude(magnitude)) return;
    if (magnitude < low) low = magnitude;
    if (magnitude > high) high = magnitude;
}

// Catalogue magnitudes of comparison stars above 33.334 or below 0, and a 0 (none) beside other magnitudes of its
// channel. The photometry program's "none", 33.333, is not counted.
int IncompleteCatalogueValues(const LightCurveModel& v, int stars) {
    const auto counter = [stars](const float* catalogue) {
        const bool given = CatalogueGiven(catalogue, stars);
        return [given](float m) { return m > 33.334f || m < 0.0f || (m == 0.0f && given); };
    };
    const auto outsideV = counter(v.m_fCompMagV), outsideB = counter(v.m_fCompMagB), outsideR = counter(v.m_fCompMagR);
    int count = 0;
    for (int j = 1; j < stars; ++j) {
        count += outsideV(v.m_fCompMagV[j]);
        if (v.m_bThreeColours) count += outsideB(v.m_fCompMagB[j]) + outsideR(v.m_fCompMagR[j]);
    }
    return count;
}

// The JD of every point from its date and clock time; result files with local clock times ("_LT") take off one
// hour in winter and two in summer, other points the time difference of the settings. Each data file keeps its
// own kind of clock time, so that a curve with files of both kinds keeps every time right. Data already turned
// heliocentric stay heliocentric.
void ComputePointTimes(CPeriodView& v, int points) {
    const bool lastFileLocal = ArrayTextContains(v.m_szResultCamera, sizeof v.m_szResultCamera, "_LT");
    const auto isLocal = [&](int p) {
        const int set = v.m_nPointDataSet[p];
        const int kind = set >= 0 && set < kMaxDataFiles ? v.m_nClockTimeKind[set] : 0;
        return kind == 0 ? lastFileLocal : kind == 1;
    };
    // The local-time rule overwrites the time difference; in a curve that also holds files in universal time
    // those take the difference the settings gave the file instead.
    bool anyLocal = false;
    for (int p = 0; p < points && !anyLocal; ++p) anyLocal = isLocal(p);
    const float settingDiff = !anyLocal ? v.m_fTimeDiff : v.m_fFileTimeDiff == 99.0f ? 0.0f : v.m_fFileTimeDiff;

    for (int p = 0; p < points; ++p) {
        v.m_bSommerzeit = v.OnSommerzeit(p);
        const bool local = isLocal(p);
        if (local) v.m_fTimeDiff = v.m_bSommerzeit ? 2.0f : 1.0f;
        const float timeDiff = local ? v.m_fTimeDiff : settingDiff;
        const DateTimeRecord& d = v.m_date[p];
        if (v.m_dJD[p] >= 0 && d.year > 0 && v.m_nComputeMode == 0) {
            v.m_dJD[p] = DateToJD(d.year, d.month, d.day, d.hour, d.minute, d.second);
            if (timeDiff != 0) v.m_dJD[p] -= timeDiff / 24.0;
            if (v.m_nHJD == 1 && v.m_dJD[p] > 0) v.m_dJD[p] = v.HeliocentricJD(v.m_dJD[p]);
        }
    }
}

// Magnitude and time ranges of the points still switched on, and the largest flux of comparison star 1 among
// them (the 100 % reference of the transparency curve and of the elimination of faint points). The reference
// starts afresh on every run, so that a curve never inherits the flux scale of the file read before it.
void TakeRanges(LightCurveModel& v, int points, int stars) {
    v.m_dStarFluxSum[1] = 0;
    for (int p = 0; p < points; ++p) {
        const double t = v.m_dJD[p];
        if (t > 100) {
            if (v.m_bThreeColours) {
                TakeIntoRange(v.m_fMagB[p], v.m_fMagMinB, v.m_fMagMaxB);
                TakeIntoRange(v.m_fMagR[p], v.m_fMagMinR, v.m_fMagMaxR);
            }
            TakeIntoRange(v.m_fMag[p], v.m_fMagMin, v.m_fMagMax);
        }
        if (t > 1000) {
            v.m_dJDmin = std::min(v.m_dJDmin, t);
            v.m_dJDmax = std::max(v.m_dJDmax, t);
            if (stars > 1) v.m_dStarFluxSum[1] = std::max(v.m_dStarFluxSum[1], v.m_dStarFlux[1][p]);
        }
    }
    // The whole interval is shown: every point in it is active, in whatever order the points are stored.
    if (v.m_dJDmin <= v.m_dJDmax) {
        const IndexInterval shown = PointsOfInterval(v.m_dJD, points, v.m_dJDmin, v.m_dJDmax);
        v.m_iJDmin = shown.first;
        v.m_iJDmax = shown.last;
    }
}

void StoreStatistics(LightCurveModel& v, int stars, int points) {
    std::vector<MagnitudeStatistics> statsV(static_cast<std::size_t>(stars)), statsB(statsV.size()),
        statsR(statsV.size());
    MagnitudeStatisticsOfRows(v.m_fStarMag[0], kMaxPoints, stars, v.m_dJD, points, statsV.data());
    MagnitudeStatisticsOfRows(v.m_fStarMagB[0], kMaxPoints, stars, v.m_dJD, points, statsB.data());
    MagnitudeStatisticsOfRows(v.m_fStarMagR[0], kMaxPoints, stars, v.m_dJD, points, statsR.data());
    for (std::size_t k = 0; k < statsV.size(); ++k) {
        v.m_fStarAvg[k] = statsV[k].mean;
        v.m_fStarAvgB[k] = statsB[k].mean;
        v.m_fStarAvgR[k] = statsR[k].mean;
        v.m_fStarSigma[k] = statsV[k].sigma;
        v.m_fStarSigmaB[k] = statsB[k].sigma;
        v.m_fStarSigmaR[k] = statsR[k].sigma;
    }
}

// Switches off the points where the current comparison star has less than m_fElimLow of its largest flux over
// the points switched on (thin cloud, a star at the picture's edge).
void EliminateLowFluxPoints(LightCurveModel& v, int stars, int points) {
    if (v.m_fElimLow > 1 || v.m_bSrcSwasp != 0 || v.m_iStar < 1 || v.m_iStar >= stars) return;
    const double* flux = v.m_dStarFlux[v.m_iStar];
    double reference = 0;
    for (int p = 0; p < points; ++p)
        if (v.m_dJD[p] > 1000) reference = std::max(reference, flux[p]);
    const double limit = v.m_fElimLow * reference;
    for (int p = 0; p < points; ++p)
        if (flux[p] > 1 && flux[p] < limit && v.m_dJD[p] > 0) v.m_dJD[p] = -v.m_dJD[p];
}

// Instrumental magnitude of each comparison star's mean flux over all points: the input of the colour
// transformation from the comparison stars.
void StoreInstrumentalMeans(LightCurveModel& v, int stars, int points) {
    if (stars < 2) return;
    MeanMagnitudesOfRows(v.m_dStarFlux[1], kMaxPoints, stars - 1, points, v.m_fInstMeanG + 1);
    MeanMagnitudesOfRows(v.m_dStarFluxB[1], kMaxPoints, stars - 1, points, v.m_fInstMeanB + 1);
    MeanMagnitudesOfRows(v.m_dStarFluxR[1], kMaxPoints, stars - 1, points, v.m_fInstMeanR + 1);
}

// The measurement of the points `from` on only: every per-point plane starts at that point (the planes are
// star-major with the model's stride, so each star's row starts there too).
void StartAtPoint(PhotometryInput& in, PhotometryOutput& out, int from) {
    for (int c = 0; c < kChannelCount; ++c) {
        if (in.flux[c]) in.flux[c] += from;
        if (out.variable[c]) out.variable[c] += from;
        if (out.starMagnitude[c]) out.starMagnitude[c] += from;
        if (out.instrumental[c]) out.instrumental[c] += from;
    }
}

} // namespace

void CPeriodView::OnMagCalculation() { CalculateMagnitudesFrom(0); }

void CPeriodView::OnMagCalculationCommand() {
    if (m_bPointsMerged && m_nComputeMode != 1) {
        host().messageBox("Die Punkte sind Mittelwerte: ihre Helligkeiten werden nicht neu berechnet.", "WARNUNG");
        return;
    }
    CalculateMagnitudesKeepingElements();
}

void CPeriodView::CalculateAddedMagnitudes(int first) { CalculateMagnitudesFrom(m_bPointsMerged ? first : 0); }

void CPeriodView::CalculateMagnitudesFrom(int first) {
    if (m_nComputeMode == 1) return; // the magnitudes are final
    const int points = std::min(m_nPoints, kMaxPoints);
    const int stars = std::min(m_nStars, kMaxStars);
    if (points <= 0 || stars < 1) {
        m_nPointsRead = 0;
        return;
    }
    const int from = std::clamp(first, 0, points);

    if (m_bCheckFiles == 0) {
        m_fMagMin = 30;
        m_dJDmin = 246400000;
        m_fMagMax = -10;
        m_dJDmax = 0;
    }
    for (int k = 0; k < stars; ++k) m_fStarAvg[k] = m_fStarAvgB[k] = m_fStarAvgR[k] = 0;

    if (IncompleteCatalogueValues(*this, stars) > 1 && m_nInfoMode == 1)
        host().messageBox("mag Vergleichssterne unvollständig", "Warnung:");

    ComputePointTimes(*this, points);
    PhotometryInput input = PhotometryOf(*this, stars, points - from);
    PhotometryOutput output = MagnitudesOf(*this);
    StartAtPoint(input, output, from);
    const PhotometryRun run = MeasureMagnitudes(input, output, m_dJD + from);
    // Faulty data would otherwise ask once per point.
    if (run.negativeFluxPoints > 0) host().messageBox(WithPointCount("I<0 Z=3423", run.negativeFluxPoints));
    if (run.dataErrorPoints > 0) host().messageBox(WithPointCount("Datenfehler Z=3496", run.dataErrorPoints));
    // A binned curve stays binned: its ranges and statistics are those of the combined magnitudes.
    if (m_bColoursBinned && m_bThreeColours == 1) CombineColourChannels(*this, from);

    TakeRanges(*this, points, stars);
    StoreStatistics(*this, stars, points);
    EliminateLowFluxPoints(*this, stars, points);
    if (m_bThreeColours) StoreInstrumentalMeans(*this, stars, points);
    // The valid points are those left switched on: the measurement and the faint-point clean-up may have switched
    // some off (the points before `from` keep their magnitudes and count as they are).
    m_nPointsRead = static_cast<int>(std::count_if(m_dJD, m_dJD + points, [](double t) { return t > 0; }));

    m_dEpoch = m_dJDmin;
    bool rangeRefused = false;
    if (m_bLightCurveView == 1) {
        m_dPeriod = m_dJDmax - m_dJDmin;
        if (m_dPeriod > 5000) {
            host().messageBox("JDmax-JDmin größer als 5000 Tage", "FEHLER:");
            rangeRefused = true;
        }
    }
    if (!rangeRefused && m_dJDmin < 54000) {
        host().messageBox("JDmin < 54000", "FEHLER:");
        rangeRefused = true;
    }
    if (rangeRefused) {
        m_dJDmin = 0;
        m_dJDmax = 1;
    }
    invalidate();
}

int CPeriodView::OnSommerzeit(int point) {
    if (setSommerzeit != 2 && point == 2) host().messageBox("setSommerzeit != 2", "OnSommerzeit() WARNUNG");
    if (setSommerzeit == 1) {
        m_bSommerzeit = 1;
    } else if (setSommerzeit == 0) {
        m_bSommerzeit = 0;
    } else if (setSommerzeit == 2 && point >= 0 && point < kMaxPoints) {
        const DateTimeRecord& d = m_date[point];
        m_bSommerzeit = IsSummerTime(d.year, d.month, d.day) ? 1 : 0;
    }
    return m_bSommerzeit;
}

} // namespace orvane

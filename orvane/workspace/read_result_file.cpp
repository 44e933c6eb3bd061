// Reading a result file of the photometry program into the light-curve window: the parse written into the
// model, the header and instrument taken over, the warnings, the magnitude calculation and the ranges.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "orvane/files/light_curve_import.h"
#include "orvane/files/result_file.h"
#include "orvane/files/stalled_clock.h"
#include "orvane/model/point_interval.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

ResultTarget ModelTarget(LightCurveModel& v) {
    ResultTarget t;
    t.starX = v.m_nStarFlagA;
    t.starY = v.m_nStarFlagB;
    t.starNames = v.m_szStarNames;
    t.magV = v.m_fCompMagV;
    t.magB = v.m_fCompMagB;
    t.magR = v.m_fCompMagR;
    t.trans = v.m_fTrans;
    t.raHours = &v.m_nRAh;
    t.raMinutes = &v.m_fRAmin;
    t.decDegrees = &v.m_fDEdeg;
    t.checkStar = v.m_szCheckStar;
    t.checkStarSize = sizeof v.m_szCheckStar;
    t.dates = v.m_date;
    t.dataSets = v.m_nPointDataSet;
    t.fluxV = &v.m_dStarFlux[0][0];
    t.fluxB = &v.m_dStarFluxB[0][0];
    t.fluxR = &v.m_dStarFluxR[0][0];
    t.starStride = kMaxPoints;
    t.rowCapacity = kMaxPoints;
    return t;
}

void ApplyInstrument(LightCurveModel& v, const InstrumentEntry& entry) {
    using platform::copyText;
    if (entry.colour >= 0) v.m_bThreeColours = entry.colour;
    if (entry.camera) copyText(v.m_szCamera, sizeof v.m_szCamera, entry.camera);
    if (entry.chipSize) copyText(v.m_szChipSize, sizeof v.m_szChipSize, entry.chipSize);
    if (entry.pixelPitch) copyText(v.m_szPixelPitch, sizeof v.m_szPixelPitch, entry.pixelPitch);
    if (entry.telescope) copyText(v.m_szTelescope, sizeof v.m_szTelescope, entry.telescope);
    if (entry.focalLength) copyText(v.m_szFocalLength, sizeof v.m_szFocalLength, entry.focalLength);
    if (entry.allChannels) {
        v.m_bChannelB = v.m_bChannelV = v.m_bChannelR = 1;
        v.m_bShowVR = v.m_bShowBV = 0;
        copyText(v.m_szFilter, sizeof v.m_szFilter, "TRTGTB");
    }
}

void ApplyHeader(LightCurveModel& v, const ResultHeader& h) {
    using platform::copyText;
    v.m_nStars = h.stars;
    // Tokens missing from a short header line leave their members as they were.
    const auto take = [](char* member, std::size_t size, const char* token) {
        if (token[0] != '\0') copyText(member, size, token);
    };
    take(v.m_szExposure, sizeof v.m_szExposure, h.exposure);
    take(v.m_szChipTemp, sizeof v.m_szChipTemp, h.chipTemp);
    take(v.m_szFilter, sizeof v.m_szFilter, h.filter);
    take(v.m_szChart, sizeof v.m_szChart, h.chart);
    take(v.m_szResultCamera, sizeof v.m_szResultCamera, h.camera);
    copyText(v.m_szExposure, sizeof v.m_szExposure, platform::format("%3.2f", platform::atofC(v.m_szExposure)));
    if (h.telescope[0] != '\0') {
        // An old file whose telescope field stayed empty has the legend in its place.
        const bool legend = std::strstr(h.telescope, "Anzahl") != nullptr;
        copyText(v.m_szResultTelescope, sizeof v.m_szResultTelescope, legend ? "ka" : h.telescope);
        if (std::strcmp(v.m_szResultTelescope, "ka") != 0)
            copyText(v.m_szTelescope, sizeof v.m_szTelescope, v.m_szResultTelescope);
    }
    if (v.m_szTelescope[0] == '\0') copyText(v.m_szTelescope, sizeof v.m_szTelescope, "ka");
}

// Magnitude and time ranges over the points with a time, their indices and the elements they give.
void ComputeRanges(LightCurveModel& v) {
    v.m_fMagMin = 30;
    v.m_fMagMax = -10;
    v.m_dJDmin = 5599999;
    v.m_dJDmax = 0;
    bool anyTime = false;
    for (int i = 0; i < v.m_nPoints; ++i) {
        if (v.m_dJD[i] <= 100) continue;
        anyTime = true;
        if (IsUsableMagnitude(v.m_fMag[i])) {
            if (v.m_fMag[i] < v.m_fMagMin) v.m_fMagMin = v.m_fMag[i];
            if (v.m_fMag[i] > v.m_fMagMax) v.m_fMagMax = v.m_fMag[i];
        }
        v.m_dJDmin = std::min(v.m_dJDmin, v.m_dJD[i]);
        v.m_dJDmax = std::max(v.m_dJDmax, v.m_dJD[i]);
    }
    if (v.m_fMagMin == v.m_fMagMax) {
        v.m_fMagMin -= 0.01f;
        v.m_fMagMax += 0.01f;
    }
    if (!anyTime) return; // no time read: the elements stay as they were
    if (v.m_dJDmin == v.m_dJDmax) {
        v.m_dJDmin -= 0.01;
        v.m_dJDmax += 0.01;
    }
    // Every point in the interval is active: files added out of time order are not sorted in.
    const IndexInterval shown = PointsOfInterval(v.m_dJD, v.m_nPoints, v.m_dJDmin, v.m_dJDmax);
    v.m_iJDmin = shown.first;
    v.m_iJDmax = shown.last;
    v.m_dPeriod = v.m_dJDmax - v.m_dJDmin;
    v.m_dEpoch = v.m_dJDmin;
    // The whole curve is shown: a cut-out of the curve before a file was added is no level of it.
    v.ClearZoomHistory();
}

// 1 when the file's rows carry three colour channels, as the instrument table the reader applies says.
int ColourModeOf(std::string_view text) {
    int colour = 0;
    for (const InstrumentEntry* entry : MatchInstruments(text))
        if (entry->colour >= 0) colour = entry->colour;
    return colour;
}

// The name and catalogue magnitudes of comparison star k as the curve calculates with them.
ResultStarLine CurveStar(const LightCurveModel& v, int k) {
    return {std::string(v.m_szStarNames[k], strnlen(v.m_szStarNames[k], kStarNameSize)), v.m_fCompMagV[k],
            v.m_fCompMagB[k], v.m_fCompMagR[k]};
}

// Rows added to a curve are measured against its comparison stars: each comparison star of the file must agree
// in name and catalogue magnitudes with the star line the loaded rows were read with, or with the values the
// curve calculates with (a magnitude corrected in the settings). The first that agrees with neither is told, with
// the curve's values. A magnitude that either side does not give (33.333) is no difference, nor are B and R of
// one-colour rows, which are measured in V only.
std::optional<ResultNotice> ComparisonStarNotice(std::string_view file, const std::vector<ResultStarLine>& loaded,
                                                 const LightCurveModel& v) {
    const std::vector<ResultStarLine> added = ResultStarLines(file);
    const auto differ = [](float a, float b) {
        return IsUsableMagnitude(a) && IsUsableMagnitude(b) && std::fabs(a - b) > 0.0005f;
    };
    const bool threeColours = v.m_bThreeColours != 0;
    const auto same = [&](const ResultStarLine& l, const ResultStarLine& a) {
        return l.name == a.name && !differ(l.v, a.v) && (!threeColours || (!differ(l.b, a.b) && !differ(l.r, a.r)));
    };
    const std::size_t stars =
        std::min<std::size_t>(added.size(), static_cast<std::size_t>(ClampedCount(v.m_nStars, kMaxStars)));
    for (std::size_t k = 1; k < stars; ++k) {
        const ResultStarLine& a = added[k];
        const ResultStarLine curve = CurveStar(v, static_cast<int>(k));
        if ((k < loaded.size() && same(loaded[k], a)) || same(curve, a)) continue;
        return ResultNotice{
            platform::format("Die Sternliste der Datei weicht von der geladenen Lichtkurve ab:\nVergleichsstern %d: "
                             "%s  %.3f %.3f %.3f in der Datei,\n%s  %.3f %.3f %.3f in der Lichtkurve (V, B, R).\n"
                             "Die Datei wird nicht hinzugefügt.",
                             static_cast<int>(k), a.name.c_str(), a.v, a.b, a.r, curve.name.c_str(), curve.v, curve.b,
                             curve.r),
            "ADD - Abbruch:"};
    }
    return std::nullopt;
}

// The names and catalogue magnitudes of the comparison stars: an added file's star lines do not replace those the
// curve calculates with.
struct ComparisonCatalogue {
    explicit ComparisonCatalogue(const LightCurveModel& v) {
        std::memcpy(names, v.m_szStarNames, sizeof names);
        std::memcpy(magV, v.m_fCompMagV, sizeof magV);
        std::memcpy(magB, v.m_fCompMagB, sizeof magB);
        std::memcpy(magR, v.m_fCompMagR, sizeof magR);
    }
    // Puts back comparison stars 1 and up; the variable's line is the file's.
    void RestoreInto(LightCurveModel& v) const {
        std::memcpy(v.m_szStarNames[1], names[1], sizeof names - sizeof names[0]);
        std::memcpy(v.m_fCompMagV + 1, magV + 1, sizeof magV - sizeof magV[0]);
        std::memcpy(v.m_fCompMagB + 1, magB + 1, sizeof magB - sizeof magB[0]);
        std::memcpy(v.m_fCompMagR + 1, magR + 1, sizeof magR - sizeof magR[0]);
    }
    char names[kMaxStars][kStarNameSize];
    float magV[kMaxStars], magB[kMaxStars], magR[kMaxStars];
};

} // namespace

void CPeriodView::ReadResultFile() {
    if (m_nDataSet >= kMaxDataFiles || m_nDataSet < 0) {
        host().messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return;
    }
    const std::optional<std::string> file = ReadDataFileText(host(), m_szFilePath, m_szFilePath);
    if (!file) return;
    // Rows behind loaded points share their ensemble: a file with other star columns is not added. An unusable
    // count is told by the parse.
    if (m_nRowsRead > 0 && m_nPoints > 0) {
        const ResultHeader header = ParseResultHeader(*file);
        if (header.starsRead && header.stars >= kMinResultStars && header.stars <= kMaxResultStars &&
            header.stars != m_nStars) {
            const ResultNotice notice = StarListNotice(header.stars, m_nStars);
            host().messageBox(notice.text, notice.caption);
            return;
        }
        // One-colour rows have no B and R fluxes, and the colour mode holds for the whole curve.
        if (header.starsRead && ColourModeOf(*file) != (m_bThreeColours != 0 ? 1 : 0)) {
            host().messageBox(m_bThreeColours != 0 ? "Die Datei hat einfarbige Messungen, die geladene Lichtkurve "
                                                     "Farbmessungen (V, B, R).\nDie Datei wird nicht hinzugefügt."
                                                   : "Die Datei hat Farbmessungen (V, B, R), die geladene Lichtkurve "
                                                     "einfarbige.\nDie Datei wird nicht hinzugefügt.",
                              "ADD - Abbruch:");
            return;
        }
    }
    // A file without a result block, with an unusable star count or without a row to keep (a run stopped behind
    // its header, every row error-marked and eliminated): the model, the title and the data sets stay as they
    // were (an empty data set would recolour the loaded curve), and the messages that name the cause are all
    // that is said.
    const ResultParse check = CheckResultText(*file, m_bElimErrors != 0);
    if (!check.accepted || check.rowsStored == 0) {
        for (const ResultNotice& notice : check.notices) host().messageBox(notice.text, notice.caption);
        if (check.accepted) host().messageBox("MW=1 gesetzt", "Keine gültigen Messwerte gelesen, MW == 0");
        return;
    }
    const bool adding = m_nRowsRead > 0 && m_nPoints > 0;
    if (adding)
        if (const std::optional<ResultNotice> notice = ComparisonStarNotice(*file, m_resultStarLines, *this)) {
            host().messageBox(notice->text, notice->caption);
            return;
        }
    if (!adding) {
        m_resultStarLines = ResultStarLines(*file);
        m_nEnsembleStars = 0; // a fresh curve: every comparison star is in the ensemble
    }
    const KeepViewElements kept(*this, adding);
    ResultReadOptions options;
    options.firstRow = m_nRowsRead;
    options.dataSet = m_nDataSet;
    options.dropErrorRows = m_bElimErrors != 0;
    const auto keptCatalogue = adding ? std::make_unique<ComparisonCatalogue>(*this) : nullptr;
    const ResultParse parse = ParseResultText(*file, options, ModelTarget(*this));
    if (keptCatalogue) keptCatalogue->RestoreInto(*this);
    ShowWindowTitle(host(), m_pMainWnd, m_strMainTitle + " - " + m_strStatusMark + m_szFilePath);
    m_strSourceProgram = "Brelmo"; // only a file taken names the program the curve's data come from
    m_bJDMagFluxes = 0;            // its rows hold net counts

    if (m_fFileTimeDiff == 99.0f) m_fTimeDiff = 0;
    m_dJDMinimumHel = 0;
    m_dJDMaximumHel = 0;
    const bool addedToHeliocentric = m_nHJD == 1 && m_nRowsRead > 0 && m_nPoints > 0;
    m_nHJD = 0;
    m_bThreeColours = 0;
    for (const InstrumentEntry* entry : parse.instruments) ApplyInstrument(*this, *entry);
    ApplyHeader(*this, parse.header);
    KeepShownComparisonStarWithin(*this);
    m_nClockTimeKind[m_nDataSet] = std::strstr(parse.header.camera, "_LT") ? 1 : 2;
    for (const ResultNotice& notice : parse.notices) host().messageBox(notice.text, notice.caption);
    // The magnitude calculation times every point of the curve from its date, in HJD where `m_nHJD` says so: rows
    // added to a curve in HJD are timed in HJD as well, so that the times of one curve share one base. Without
    // coordinates no row can be; the whole curve is geocentric again, which is said, and the extrema the finders
    // found in HJD go with that base.
    if (addedToHeliocentric) {
        if (HasStarCoordinates()) {
            m_nHJD = 1;
        } else {
            host().messageBox("Die hinzugefügte Datei hat keine Koordinaten (RA_DE=): alle Zeiten der Lichtkurve sind "
                              "wieder geozentrisch (JD).\nDie gefundenen Extrema in JDhel werden verworfen.",
                              "Warnung");
            ClearFoundExtrema();
        }
    }

    const int firstRow = m_nRowsRead;
    // Fresh rows start switched on, whatever their slots held before.
    for (int row = firstRow; row < firstRow + parse.rowsStored; ++row) {
        m_dJD[row] = 1.0;
        m_nPointPictures[row] = 0;
    }
    m_nRowsRead += parse.rowsStored;
    m_nResultFlag += parse.rowsLeftOut;
    for (int star = m_nStars; star <= 6; ++star) {
        m_fCompMagV[star] = 99;
        platform::copyText(m_szStarNames[star], kStarNameSize, "_");
    }
    m_nPoints = m_nRowsRead;
    m_strStarName = m_szStarNames[0];

    if (m_nRowsRead == 0) host().messageBox("MW=1 gesetzt", "Keine gültigen Messwerte gelesen, MW == 0");
    // One message however many comparison stars it concerns: the text names none of them.
    for (int star = 1; star < m_nStars; ++star)
        if (m_fCompMagV[star] > 33.334f || m_fCompMagV[star] < 0) {
            host().messageBox("Helligkeiten der Vergleichssterne problematisch  < 0 oder > 33.332", "WARNUNG:");
            break;
        }
    if (m_fCompMagV[1] > 33.334f || m_fCompMagV[1] < 0)
        host().messageBox("mag für ersten Vergleichsstern problematisch ", "WARNUNG:");

    ++m_nDataSet;
    CalculateAddedMagnitudes(firstRow);
    // The coefficients of an accepted transformation stay with the window, and the calculation has applied them to
    // these three colours: the curve is labelled as the transformation labels it, so no export calls it
    // untransformed.
    if (m_bThreeColours == 1 && m_bTransValid == 1) platform::copyText(m_szFilter, sizeof m_szFilter, "RGB");
    m_strStarName = CurveNameOf(m_strStarName);

    // Time stamps of this file: a series whose later pictures all carry the first one's time can be spread
    // evenly with the first step.
    const int first = firstRow;
    if (m_nPoints - first >= 3) {
        const double step = m_dJD[first + 1] - m_dJD[first];
        if (step > 0.0006 && m_dJD[first + 2] - m_dJD[first + 1] < 0.0001) {
            const std::string question =
                platform::format("Zeitdifferenz erste und zweite Aufnahme = %.5f (= %.2fmin)", step, step * 24 * 60) +
                "\nWeitere Zeitdifferenzen sind nahe Null.\nSoll extrapoliert werden?";
            if (host().messageBox(question, "Achtung: Zeiten können extrapoliert werden", platform::Buttons::YesNo) ==
                platform::IDYES)
                SpreadStalledTimes(*this, first, m_nPoints);
        }
    }

    m_nPointsBeforeAdd = m_nPoints;
    ComputeRanges(*this);
    if (m_nPoints - first >= 3 && m_dJD[first + 1] - m_dJD[first] < 0.0001 &&
        m_dJD[first + 2] - m_dJD[first + 1] < 0.0001)
        host().messageBox("Zeitifferenzen zwischen Messungen kleiner als 1 min", "W a r n u n g");
    invalidate();
}

} // namespace orvane

// The texts around the light-curve plot: titles, equipment and observer, the remark texts of the MiniMax
// report, survey credits, statistics of the Fourier fit, the elements of the shown interval, the comparison
// star, a timed maximum or minimum in several time zones, and the caption of the time axis.

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "orvane/model/catalogue_elements.h"
#include "orvane/model/point_interval.h"
#include "orvane/workspace/period_view.h"
#include "orvane/workspace/remark_texts.h"
#include "platform/text.h"

namespace orvane {

using platform::format;

namespace {

template <std::size_t N>
std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The second title line as shown and reported: a saved star file keeps an empty one as "_", which stands for
// nothing.
std::string SubtitleText(const std::string& subtitle) { return platform::trim(subtitle) == "_" ? "" : subtitle; }

// Phase of a time in the catalogue elements; 0 without a usable period.
double CatalogueFraction(double t, double epoch, double period) {
    if (!(period > 0) || !std::isfinite(period)) return 0;
    const double d = t - epoch;
    return d > 0 ? std::fmod(d, period) / period : 1 - std::fmod(-d, period) / period;
}

// Lines of the survey credits, under the comparison-star remark.
struct Credit {
    const char* lines[3];
};

constexpr Credit kSwaspCredit{
    {"This light curve makes use of data from the DR1 of the WASP data (Butters et al. 2010) as provided by the "
     "WASP consortium,",
     "and the facilities at the CERIT Scietific Cloud reg no CZ.1.05/3.2.00/08.0144, operated by Masaryk "
     "University, Czech Republic",
     nullptr}};
constexpr Credit kAsasCredit{
    {"ASAS The All Sky Automated Survey", "http://www.astrouw.edu.pl/asas/", "light curve made with orvane"}};
constexpr Credit kCssCredit{{"CSS  Catalina2 Sky Survey", "http://nesssi.cacr.caltech.edu/DataRelease/", nullptr}};
constexpr Credit kNsvsCredit{
    {"NSVS  Northern Sky Variability Survey", "http://skydot.lanl.gov/nsvs/nsvs.php", nullptr}};
constexpr Credit kKeplerCredit{{"data from Kepler NASA Exoplanet Archive", nullptr, nullptr}};
constexpr Credit kLinearCredit{
    {"data from LINEAR Lincoln Near-Earth Asteroid Research", "http://skydot.lanl.gov/linear/", nullptr}};
constexpr Credit kOgleCredit{{"data from OGLE Photometry Database", nullptr, nullptr}};
constexpr Credit kKwsVCredit{{"data from KWS Kamogata/Kiso/Kyoto Wide-field Survey",
                              "Phase I: f=50mm F/2, Phase II: f=105mm F/2,  Filter: V", nullptr}};
constexpr Credit kKwsICredit{{"data from KWS Kamogata/Kiso/Kyoto Wide-field Survey",
                              "Phase I: f=50mm F/2, Phase II: f=105mm F/2,  Filter: Ic ", nullptr}};
constexpr Credit kTarotCredit{{"data from TAROT", nullptr, nullptr}};
constexpr Credit kMachoCredit{{"data from MACH Survey", nullptr, nullptr}};

void DrawCredit(platform::Canvas& dc, const Credit& credit) {
    for (int line = 0; line < 3; ++line)
        if (credit.lines[line]) dc.textOut(120, 770 + 20 * line, credit.lines[line]);
}

} // namespace

void CPeriodView::UpdateRemarkTexts() {
    KeepStarTextsWithTheirStar(*this);
    RemarkInput in;
    in.starNames = m_szStarNames;
    in.catalogueMags = m_fCompMagV;
    in.stars = m_nStars;
    in.subtitle = SubtitleText(m_strSubtitle);
    in.settingsNote = m_strSettingsNote;
    in.fourierMode = m_nFourierMode;
    in.fourierOrder = m_nFourierOrder;
    in.smoothExtrema = m_bSmoothExtrema;
    in.smoothHalf = m_nSmoothHalf;
    RemarkTexts texts = ComposeRemarkTexts(in);
    m_strMiniMaxNote1 = std::move(texts.compStars1);
    m_strCompStars2 = std::move(texts.compStars2);
    m_strMethodNote = std::move(texts.methodNote);
}

void CPeriodView::DrawLightCurveTexts(platform::Canvas& dc, const DrawingKit& kit) {
    // Titles.
    dc.selectFont(kit.title);
    dc.textOut(10, 5, m_strStarName);
    dc.selectFont(kit.subtitle);
    dc.textOut(10, 48, SubtitleText(m_strSubtitle));
    dc.selectFont(kit.large);
    // The date of the earliest point: a night added before the loaded one lies behind it.
    const DateTimeRecord& first = m_date[EarliestPoint(m_dJD, ClampedCount(m_nPoints, kMaxPoints))];
    const std::string startLine = first.year < 1801 ? format("Start: %s", JDToDateText(m_dJDmin).c_str())
                                                    : format("Start: %i.%i. %i", first.day, first.month, first.year);
    // ASAS and Kepler data write their own start line in the small font at the same place. An empty model has
    // no start: its date record and its time range are those of the emptied curve or scan starts.
    const bool hasPoints = m_nPoints > 0;
    const bool surveyStart = m_nAsasCurves > 0 || m_bSrcKepler == 1;
    if (m_bSrcSwasp == 0 && !surveyStart && hasPoints) dc.textOut(10, 30, startLine);
    dc.selectFont(kit.small);
    if (surveyStart) {
        if (hasPoints) dc.textOut(10, 30, format("Start: %s", JDToDateText(m_dJDmin).c_str()));
        if (m_nAsasCurves > 0) {
            dc.textOut(10, 47, format("RA= %s", Text(m_szSurveyId1).c_str()));
            dc.textOut(10, 64, format("DE= %s", Text(m_szSurveyId2).c_str()));
        } else {
            dc.textOut(10, 47, format("RA= %9.6f", m_fSurveyRA));
            dc.textOut(10, 64, format("DE= %9.6f", m_fSurveyDE));
        }
    }

    // Equipment and observers.
    dc.selectFont(kit.large);
    auto line = [&](int x, int y, const std::string& value, const std::string& text) {
        if (!value.empty()) dc.textOut(x, y, text);
    };
    line(10, 80, Text(m_szTelescope), Text(m_szTelescope));
    line(10, 100, Text(m_szFocalLength), Text(m_szFocalLength));
    line(10, 130, Text(m_szCamera), "Kamera:");
    line(10, 150, Text(m_szCamera), Text(m_szCamera));
    line(10, 170, Text(m_szPixelPitch), format("Pixelabst.: %s", m_szPixelPitch));
    line(10, 190, Text(m_szChipSize), "Chipgröße");
    line(10, 210, Text(m_szChipSize), Text(m_szChipSize));
    line(10, 300, Text(m_szBinning), format("%s Binning", Text(m_szBinning).c_str()));
    line(10, 320, Text(m_szFilter), format("Filter: %s", Text(m_szFilter).c_str()));
    line(10, 340, Text(m_szChipTemp), format("ChipTemp: %s", Text(m_szChipTemp).c_str()));
    if (m_nPoints != 0) dc.textOut(10, 400, format("%i Aufnahmen", m_nPointsRead));
    line(10, 420, Text(m_szExposure), format("%s belichtet", Text(m_szExposure).c_str()));
    line(10, 440, Text(m_szISO), Text(m_szISO));
    line(10, 460, Text(m_szAperture), format("%s Aperture", Text(m_szAperture).c_str()));
    const std::string observer = Text(m_szObserverName), code = Text(m_szBavCode);
    line(10, 500, observer + code, "Observer:");
    line(20, 520, observer + code, format("%s %s", observer.c_str(), code.c_str()));
    line(20, 540, Text(m_szLocation), format("Location: %s", Text(m_szLocation).c_str()));
    const std::string observer2 = Text(m_szObserverName2), code2 = Text(m_szBavCode2);
    if (!observer2.empty() && observer2[0] == '&') {
        dc.textOut(10, 570, "Analyser:");
        dc.textOut(20, 590, format("%s %s", observer2.substr(1).c_str(), code2.c_str()));
    } else if (!observer2.empty()) {
        dc.textOut(10, 570, "Observer2:");
        dc.textOut(20, 590, format("%s %s", observer2.c_str(), code2.c_str()));
    }

    // Remark texts of the report, with the comparison stars of own photometry.
    if (m_bNoCompStrip == 0) {
        UpdateRemarkTexts();
        dc.textOut(10, 770, m_strMiniMaxNote1);
    }
    dc.textOut(107, 790, m_strMethodNote);

    if (m_dUnfoldJDmax > 0)
        dc.textOut(120, 740,
                   format("Repräsentative Lichtkurve durch Faltung erstellt, Datenbereich JD von %.2f  bis %.2f, P=%f",
                          m_dUnfoldJDmin, m_dUnfoldJDmax, m_dUnfoldPeriod));

    // Credits of survey data.
    if (m_bSrcSwasp == 1) DrawCredit(dc, kSwaspCredit);
    if (m_nAsasCurves > 0) DrawCredit(dc, kAsasCredit);
    if (m_bSrcCss == 1) DrawCredit(dc, kCssCredit);
    if (m_bSrcNsvs == 1) DrawCredit(dc, kNsvsCredit);
    if (m_bSrcKepler == 1) DrawCredit(dc, kKeplerCredit);
    if (m_bSrcLinear == 1) DrawCredit(dc, kLinearCredit);
    if (m_bSrcOgle == 1) DrawCredit(dc, kOgleCredit);
    if (m_nSrcKws == 1) DrawCredit(dc, kKwsVCredit);
    if (m_nSrcKws == 2) DrawCredit(dc, kKwsICredit);
    if (m_bSrcTarot == 1) DrawCredit(dc, kTarotCredit);
    if (m_nSrcMacho == 2) DrawCredit(dc, kMachoCredit);

    // Statistics of the Fourier fit. An empty model (emptied for a fold of partial curves, or by an O-C read)
    // shows no values of a curve: neither a fit nor a time range, whose bounds are only scan starts.
    const bool empty = m_nPoints <= 0;
    const double span = m_dJDmax - m_dJDmin;
    if (m_nFourierMode > 0 && !empty) {
        dc.selectFont(kit.medium);
        dc.setTextColor(platform::rgb(20, 20, 150));
        const int x = 1070;
        dc.textOut(x, 340, format("Fourier Approx.: %i Freq.", m_nFourierOrder));
        dc.textOut(x, 360, format("Mittlere Fehler= %f mmag", m_dFourierRms * 1000));
        const float simple = static_cast<float>(span / (m_fMagMax - m_fMagMin) * m_dFourierRms);
        dc.textOut(x, 380, format("JDFehlerSimple= %5.1f Min (%5.3fd)", simple * 1440.0, simple));
        dc.textOut(x, 400, format("JDFehlerMax= %5.1f Min (%5.3fd)", m_fErrMax * 1440.0, m_fErrMax));
        dc.textOut(x, 420, format("JDFehlerMin= %5.1f Min (%5.3fd)", m_fErrMin * 1440.0, m_fErrMin));
        dc.textOut(x, 440, format("magMaxD-magMinD=%3.2f", m_fPlotMagBottom - m_fPlotMagTop));
        // Beside the star-position map the coefficients go below it, in two columns of ten.
        const bool mapShown = m_bNoCompStrip == 0 && m_nComputeMode != 1 && m_nComputeMode != 2 && m_nStarFlagA[0] != 0;
        for (int i = 0; i < 20; ++i) {
            const std::string row = format("A,B[%02i] %7.6f %7.6f", i, m_dFourierA[i], m_dFourierB[i]);
            if (mapShown)
                dc.textOut(1400 + 250 * (i / 10), 725 + 15 * (i % 10), row);
            else
                dc.textOut(1400, 470 + 15 * i, row);
        }
        dc.setTextColor(platform::rgb(0, 0, 0));
    }

    // The right-hand column.
    const int x = 1070;
    dc.selectFont(kit.medium);
    dc.textOut(x, 20, m_strMainTitle);
    if (!m_strSourceProgram.empty()) dc.textOut(x, 50, format("Datenquelle: %s", m_strSourceProgram.c_str()));
    if (!m_strGcvsLine.empty()) dc.textOut(x, 440, format("GCVS: %s", m_strGcvsLine.c_str()));
    dc.textOut(x, 470, "mag ohne Farbkorrektur");
    if (m_nComputeMode != 1) dc.textOut(x, 490, "magVar ist gewichteter Mittelwert");
    dc.textOut(x, 510, m_strStatusMark);
    if (m_nAsasCurve > 1) dc.textOut(x, 80, format("ASAS-Liku: %i", m_nAsasCurve));
    dc.textOut(x, 100, format("RA_DE= %ih %3.1fm %5.f°", m_nRAh, m_fRAmin, m_fDEdeg));
    // An empty window has no curve whose plotted range could be told.
    if (!empty) dc.textOut(x, 122, format("LK_mag=%5.2f - %5.2f", m_fPlotMagTop, m_fPlotMagBottom));
    if (m_dGcvsMax != 0) dc.textOut(x, 140, format("Katalog_mag=%5.2f - %5.2f", m_dGcvsMax, m_dGcvsMin));
    if (!empty) {
        // In the catalogue elements of the star shown; those taken for another star are none of its.
        const CatalogueElements own = CatalogueElementsOf(*this, m_strStarName);
        dc.selectFont(kit.large);
        dc.textOut(
            x, 160,
            format("LK-JDbegin=%.3f [P%2.2f]", m_dJDmin - 2400000, CatalogueFraction(m_dJDmin, own.epoch, own.period)));
        dc.textOut(
            x, 180,
            format("LK-JDende =%.3f [P%2.2f]", m_dJDmax - 2400000, CatalogueFraction(m_dJDmax, own.epoch, own.period)));
        dc.selectFont(kit.medium);
        const double cycles = own.period > 0 && std::isfinite(own.period) ? span / own.period : 0;
        dc.textOut(x, 200, format("JDende-JDbegin=%4.3f [P%2.2f]", span, cycles));
    }
    if (m_nHJD == 1) dc.textOut(x, 220, "JD ist heliozentrisch");
    if (m_nHJD == 0) dc.textOut(x, 220, "JD ist geozentrisch");
    dc.textOut(x, 250, format("VarMW: %5.3f", m_fStarAvg[0]));
    dc.textOut(x, 270, format("VarSA: %5.3f", m_fStarSigma[0]));
    dc.textOut(x, 290, format("AnzValid= %i von %i", m_nPointsRead, m_nPoints));
    dc.textOut(x, 310, format("Anz FullScale= %i", m_nResultFlag));
    // Below the status mark: rows 340 and 360 belong to the statistics of the fit that a finder leaves shown.
    if (m_nMaxFound > 0) dc.textOut(x, 530, format("Anzahl Maxima: %i", m_nMaxFound));
    if (m_nMinFound > 0) dc.textOut(x, 550, format("Anzahl Minima: %i", m_nMinFound));
    dc.selectFont(kit.large);
}

// The comparison-star block: its texts, the star-position map, and the labels of the strip box.
void CPeriodView::DrawCompStarSummary(platform::Canvas& dc, const DrawingKit& kit) {
    if (m_bNoCompStrip != 0) return;
    dc.selectFont(kit.large);
    dc.textOut(10, 815, m_nComputeMode == 1 ? std::string("C-K1") : format("Vergleichsstern%i:", m_iStar));
    if (m_iStar >= 0 && m_iStar < kMaxStars) {
        if (std::fabs(m_fStarAvg[m_iStar]) < 100)
            dc.textOut(10, 835, format("Mittelwert (mag): %6.3f", m_fStarAvg[m_iStar]));
        if (std::fabs(m_fStarSigma[m_iStar]) < 100)
            dc.textOut(10, 855, format("STABW(mag)   :  %6.4f", m_fStarSigma[m_iStar]));
    }
    DrawStarPositionMap(dc, kit);
    dc.selectFont(kit.large);
    dc.textOut(1060, 810, "max");
    dc.textOut(1060, 840, "Durchsicht");
    dc.textOut(1060, 860, "(rote Kurve)");
    dc.textOut(1060, 900, "0");
}

// A timed maximum or minimum: its texts in several time zones, then its marker on the curve.
void CPeriodView::DrawExtremumBlock(platform::Canvas& dc, const DrawingKit& kit, bool maximum) {
    // Without points nothing can have been timed.
    if (m_nPoints <= 0 || (maximum ? m_nExtremaMax != 1 : m_nExtremaMin <= 0)) return;
    const double jd = maximum ? m_dJDMaximum : m_dJDMinimum;
    const double hjd = maximum ? m_dJDMaximumHel : m_dJDMinimumHel;
    const float error = maximum ? m_fErrMax : m_fErrMin;
    const float* mags = maximum ? m_fMaxMag : m_fMinMag;
    // Data of an undetermined time base (m_nHJD -1) keep the time taken in the geocentric member.
    const double t = m_nHJD == 1 ? hjd : jd;
    // The minimum moves right beside a shown maximum.
    const int shift = !maximum && m_nExtremaMax == 1 ? 450 : 0;
    const int xTitle = 10 + shift, x = 120 + shift;

    dc.selectPen(kit.blackThin);
    dc.selectFont(kit.large);
    dc.textOut(xTitle, 650, maximum ? "Maximum:" : (m_nExtremaMin == 2 ? "NebenMin:" : "Minimum:"));
    const char* geoForm = maximum ? "JDgeo: %9.5f   +/-%6.4f" : "JDgeo: %9.5f   +/-%5.4f";
    const char* helForm = maximum ? "JDhel: %9.5f  +/-%6.4f" : "JDhel: %9.5f  +/-%5.4f";
    const char* jdForm = maximum ? "JD:    %9.5f  +/-%6.4f" : "JD:    %9.5f  +/-%5.4f";
    // The clock lines give the time of the observation: of heliocentric data the UT their heliocentric time
    // came from; without the star's coordinates to find it, the heliocentric clock, labelled as such.
    double clock = t;
    const char* clockKind = "";
    if (m_nHJD == 1) {
        const std::optional<double> universal = GeocentricJD(hjd);
        if (universal)
            clock = *universal;
        else
            clockKind = " helioz.";
    }
    const auto clockLine = [&](int y, const char* zone, const char* gap) {
        dc.textOut(x, y, format("%s%s:%s%s", zone, clockKind, gap, JDToClockText(clock, zone).c_str()));
    };
    if (m_bSommerzeit == 1) clockLine(650, "MESZ", " ");
    int magY;
    if (m_bNoCompStrip == 0) {
        clockLine(670, "MEZ", "   ");
        clockLine(690, "GMT", "   ");
        if (m_nHJD == 0) dc.textOut(x, 710, format(geoForm, jd, error));
        // A time of undetermined base is neither geocentric nor heliocentric: it is shown as it was taken.
        dc.textOut(x, 730, m_nHJD < 0 ? format(jdForm, jd, error) : format(helForm, hjd, error));
        magY = 750;
    } else {
        dc.textOut(x, 650, m_nHJD == 1 ? format(helForm, hjd, error) : format(jdForm, jd, error));
        magY = 680;
    }
    const char* magForms[3] = {maximum ? "magV:  %9.3f" : "magV=  %9.3f", maximum ? "magB:  %9.3f" : "magB=  %9.3f",
                               maximum ? "magR:  %9.3f" : "magR=  %9.3f"};
    const int channel = ShownTimedChannel(mags);
    if (channel >= 0) dc.textOut(x, magY, format(magForms[channel], mags[channel]));

    DrawExtremumMarker(dc, kit, maximum);
}

void CPeriodView::DrawTimeAxisCaption(platform::Canvas& dc, const DrawingKit& kit) {
    // An empty model has no time axis; the date record of point 0 is that of the emptied curve.
    if (m_nPoints <= 0) return;
    const int x = m_nPlotLeft + 200, y = m_nPlotTop + 620;
    const DateTimeRecord& first = m_date[EarliestPoint(m_dJD, ClampedCount(m_nPoints, kMaxPoints))];
    dc.selectFont(kit.large);
    if (first.year > 1800) {
        if (m_fTimeDiff != 0) {
            if (m_dJDmin < 2450000) {
                m_dJDmin = 2450000;
                m_dJDmax = 2450001;
            }
            dc.textOut(x, y,
                       format("Zeitachse (Uhrzeit=UTC):  %s  -  %s", JDToDateText(m_dJDmin).c_str(),
                              JDToDateText(m_dJDmax).c_str()));
        } else {
            const char* form = m_nHJD == 1 ? "Zeitachse HJD und UTC-helioz. Beginn: %i-%02i-%02i   %i:%02i"
                                           : "Zeitachse  JD und UTC         Beginn: %i-%02i-%02i   %i:%02i";
            dc.textOut(x, y, format(form, first.year, first.month, first.day, first.hour, first.minute));
        }
    } else if (m_fTimeDiff == 0 && m_dJD[0] > 2400000) {
        // Without a date record of the first point, a general caption; never one over another.
        dc.textOut(x, y, m_nHJD == 1 ? "Zeitachse HJD (Uhrzeit=UTC-helioz.)" : "Zeitachse (Uhrzeit=UTC)");
    }
}

// The channel whose timed magnitude is shown: the last shown channel in the order R, V, B that the timing filled
// (the point and running-mean timings fill V only); V where no shown channel is filled but V is, as the MiniMax
// report takes it; the last shown one otherwise (-1: none shown).
int CPeriodView::ShownTimedChannel(const float* mags) const {
    int channel = -1;
    if (m_bChannelR) channel = 2;
    if (m_bChannelV) channel = 0;
    if (m_bChannelB) channel = 1;
    if (channel >= 0 && mags[channel] == 0) {
        if (m_bChannelR && mags[2] != 0) channel = 2;
        if (m_bChannelV && mags[0] != 0) channel = 0;
        if (mags[channel] == 0 && mags[0] != 0) channel = 0;
    }
    return channel;
}

} // namespace orvane

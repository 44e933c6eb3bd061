// The light-curve settings: the dialog filled from the model, run, taken back, and what follows from it.

#include "orvane/workspace/light_curve_settings.h"

#include <algorithm>
#include <cstring>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/app/command_ids.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "orvane/workspace/settings_dialog.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr float kDaysPerMinute = 6.9444e-4f;

std::string TextOf(const char* buffer, std::size_t size) { return std::string(buffer, strnlen(buffer, size)); }

#define TEXT_OF(member) TextOf(member, sizeof member)
#define TAKE_TEXT(member, value) platform::copyText(member, sizeof member, value)

// Blanks for underscores, double blanks made single (twice), one leading blank removed.
std::string NormalisedStarName(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t at; (at = name.find("  ")) != std::string::npos;) name.erase(at, 1);
    if (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

const char* const kFilters[] = {"TG", "o", "-Ir", "-I-U", "TR",  "TB",     "U", "B",
                                "V",  "R", "I",   "CV",   "RGB", "TRTGTB", "na"};

// The instrument details changed in the dialog become the observer's own.
void TakeOwnInstrumentDetails(const SET_Lichtkurve& d, LightCurveModel& v) {
    if (d.m_strFocalLength != TEXT_OF(v.m_szFocalLength)) TAKE_TEXT(v.m_szOwnFocalLength, d.m_strFocalLength);
    if (d.m_strFilter != TEXT_OF(v.m_szFilter)) TAKE_TEXT(v.m_szOwnFilter, d.m_strFilter);
    if (d.m_strChipSize != TEXT_OF(v.m_szChipSize)) TAKE_TEXT(v.m_szOwnChipSize, d.m_strChipSize);
    if (d.m_strPixelPitch != TEXT_OF(v.m_szPixelPitch)) TAKE_TEXT(v.m_szOwnPixelPitch, d.m_strPixelPitch);
    if (d.m_strExposure != TEXT_OF(v.m_szExposure)) TAKE_TEXT(v.m_szOwnExposure, d.m_strExposure);
    if (d.m_strChipTemp != TEXT_OF(v.m_szChipTemp)) TAKE_TEXT(v.m_szOwnChipTemp, d.m_strChipTemp);
    if (d.m_strBinning != TEXT_OF(v.m_szBinning)) TAKE_TEXT(v.m_szOwnBinning, d.m_strBinning);
}

} // namespace

void FillSettingsDialog(LightCurveModel& v, SET_Lichtkurve& d) {
    KeepStarTextsWithTheirStar(v);
    d.m_strStarName = v.m_strStarName;
    d.m_strBavName = v.m_strSubtitle;
    d.m_strType = v.m_strHeaderNote;
    d.m_nRAh = v.m_nRAh;
    d.m_fRAmin = v.m_fRAmin;
    d.m_fDEdeg = v.m_fDEdeg;
    d.m_strChipTemp = TEXT_OF(v.m_szChipTemp);
    d.m_strExposure = TEXT_OF(v.m_szExposure);
    d.m_strISO = TEXT_OF(v.m_szISO);
    d.m_strTelescope = TEXT_OF(v.m_szTelescope);
    d.m_strFocalLength = TEXT_OF(v.m_szFocalLength);
    d.m_strCamera = TEXT_OF(v.m_szCamera);
    d.m_strFilter = TEXT_OF(v.m_szFilter);
    d.m_strChart = TEXT_OF(v.m_szChart);
    d.m_strAperture = v.m_nMuniwinComps != 0 ? platform::format("%i", v.m_nMuniwinComps) : TEXT_OF(v.m_szAperture);
    d.m_strObserver = TEXT_OF(v.m_szObserverName);
    d.m_strObserver2 = TEXT_OF(v.m_szObserverName2);
    d.m_strBavCode = TEXT_OF(v.m_szBavCode);
    d.m_strBavCode2 = TEXT_OF(v.m_szBavCode2);
    d.m_strLocation = TEXT_OF(v.m_szLocation);
    d.m_strBinning = TEXT_OF(v.m_szBinning);
    d.m_strChipSize = TEXT_OF(v.m_szChipSize);
    d.m_strPixelPitch = TEXT_OF(v.m_szPixelPitch);
    d.m_bMaximum = v.m_nExtremaMax;
    d.m_bMinimum = v.m_nExtremaMin == 1;
    d.m_bSecMinimum = v.m_nExtremaMin == 2;
    d.m_bMovingAverage = v.m_bSmoothExtrema;
    d.m_nMovingAverage = 2 * v.m_nSmoothHalf + 1;
    d.m_iStar = v.m_iStar;
    d.m_nOutlierSigma = v.m_nOutlierSigma;
    d.m_fElimLow = v.m_fElimLow;
    d.m_bElimErrors = v.m_bElimErrors;
    // The difference is taken as it always was: every curve opens with the errors in minutes.
    if (v.m_dJDmin - v.m_dJDmax < 10) {
        d.m_nErrUnit = 0;
        d.m_fErrMax = v.m_fErrMax / kDaysPerMinute;
        d.m_fErrMin = v.m_fErrMin / kDaysPerMinute;
    } else {
        d.m_nErrUnit = 1;
        d.m_fErrMax = v.m_fErrMax;
        d.m_fErrMin = v.m_fErrMin;
    }
    d.m_dJDmin = v.m_dJDmin;
    d.m_dJDmax = v.m_dJDmax;
    d.m_fTimeDiff = v.m_fFileTimeDiff == 99.0f ? v.m_fTimeDiff : v.m_fFileTimeDiff;
    d.m_bDetailsAllowed = v.m_bDetailsAllowed;
    d.m_strMiniMaxComment = v.m_strSettingsNote;
    d.m_strReportComment = v.m_strReportComment;
    d.m_bBigPoints = v.m_nPointSize != 1;
    d.m_bColouredFold = v.m_bColouredFold;
    d.m_fMagError = v.m_fMagError[0];
    d.m_strCheckStar = TEXT_OF(v.m_szCheckStar);
    d.m_bBlue = v.m_bChannelB;
    d.m_bVisual = v.m_bChannelV;
    d.m_bRed = v.m_bChannelR;
    d.m_bShowBV = v.m_bShowBV;
    d.m_bShowVR = v.m_bShowVR;
    d.m_fTr = v.m_fTrans[0];
    d.m_fTg = v.m_fTrans[1];
    d.m_fTb = v.m_fTrans[2];
    d.m_fTbv = v.m_fTrans[3];
    d.m_fTvr = v.m_fTrans[4];
    d.m_fCbvo = v.m_fTrans[5];
    d.m_fCvro = v.m_fTrans[6];
    d.m_bUseTbvTvr = v.m_bUseTbvTvr;
    d.m_bDayAveraged = v.m_bDayAveraged;
    d.m_bFourier = v.m_nFourierMode >= 1;
    d.m_bDerivatives = v.m_nFourierMode == 2;
    d.m_dFourierPeriod = v.m_dFourierPeriod;
    d.m_nFourierOrder = v.m_nFourierOrder;
    d.m_fSwaspMaxErr = v.m_fSwaspMaxErr;
    if (v.m_nComputeMode == 2) v.m_bCompValid = 1;
    d.m_bCompValid = v.m_bCompValid;
    for (int k = 0; k < 5; ++k) {
        d.m_strCompName[k] = TEXT_OF(v.m_szStarNames[k + 1]);
        d.m_fCompMag[k] = v.m_fCompMagV[k + 1];
    }
    d.m_strStatus = v.m_strStatusMark;
    d.m_fPlotMagTop = v.m_fPlotMagTop;
    d.m_fPlotMagBottom = v.m_fPlotMagBottom;
    d.m_bFixedRange = v.m_bFixedMagRange;
    d.m_nStars = v.EnsembleStars(); // the count a star file gave, which its stars left out keep
    d.m_nInfoMode = v.m_nInfoMode;
    // The catalogue elements of the star shown; those taken for another star are none of its.
    const CatalogueElements own = CatalogueElementsOf(v, v.m_strStarName);
    d.m_dCatPeriod = own.period;
    d.m_dCatEpoch = own.epoch;
    d.m_strStarFilePath = v.m_strStarFileDir;
}

void TakeBackSettings(const SET_Lichtkurve& d, LightCurveModel& v) {
    const CatalogueElements shown = CatalogueElementsOf(v, v.m_strStarName);
    v.m_strStarName = NormalisedStarName(d.m_strStarName);
    KeepStarTextsWithTheirStar(v); // the texts typed belong to the star named
    v.m_strSubtitle = d.m_strBavName;
    v.m_strHeaderNote = d.m_strType;
    v.m_nRAh = d.m_nRAh;
    v.m_fRAmin = d.m_fRAmin;
    v.m_fDEdeg = d.m_fDEdeg;
    // A chart, camera, telescope or instrument detail changed in the dialog is the observer's own from now on; one
    // left as shown may be that of the file read.
    if (d.m_strChart != TEXT_OF(v.m_szChart)) TAKE_TEXT(v.m_szOwnChart, d.m_strChart);
    if (d.m_strCamera != TEXT_OF(v.m_szCamera)) TAKE_TEXT(v.m_szOwnCamera, d.m_strCamera);
    if (d.m_strTelescope != TEXT_OF(v.m_szTelescope)) TAKE_TEXT(v.m_szOwnTelescope, d.m_strTelescope);
    TakeOwnInstrumentDetails(d, v);
    TAKE_TEXT(v.m_szChipTemp, d.m_strChipTemp);
    TAKE_TEXT(v.m_szExposure, d.m_strExposure);
    TAKE_TEXT(v.m_szISO, d.m_strISO);
    TAKE_TEXT(v.m_szTelescope, d.m_strTelescope);
    TAKE_TEXT(v.m_szFocalLength, d.m_strFocalLength);
    TAKE_TEXT(v.m_szCamera, d.m_strCamera);
    TAKE_TEXT(v.m_szFilter, d.m_strFilter);
    TAKE_TEXT(v.m_szChart, d.m_strChart);
    TAKE_TEXT(v.m_szAperture, d.m_strAperture);
    TAKE_TEXT(v.m_szObserverName, d.m_strObserver);
    TAKE_TEXT(v.m_szObserverName2, d.m_strObserver2);
    TAKE_TEXT(v.m_szBavCode, d.m_strBavCode);
    TAKE_TEXT(v.m_szBavCode2, d.m_strBavCode2);
    TAKE_TEXT(v.m_szLocation, d.m_strLocation);
    TAKE_TEXT(v.m_szBinning, d.m_strBinning);
    TAKE_TEXT(v.m_szChipSize, d.m_strChipSize);
    TAKE_TEXT(v.m_szPixelPitch, d.m_strPixelPitch);
    // Kinds changed in the dialog are the settings' now. Kinds left as shown stay where they were: a finder's
    // kinds, shown while its list holds, stay the finder's, and the settings keep their own.
    const int extremaMax = d.m_bMaximum, extremaMin = d.m_bMinimum ? 1 : d.m_bSecMinimum ? 2 : 0;
    if (extremaMax != v.m_nExtremaMax || extremaMin != v.m_nExtremaMin) {
        v.m_nExtremaMax = extremaMax;
        v.m_nExtremaMin = extremaMin;
        v.m_bFinderKinds = 0;
    }
    v.m_bSmoothExtrema = d.m_bMovingAverage;
    v.m_nSmoothHalf = (d.m_nMovingAverage - 1) / 2;
    v.m_nOutlierSigma = d.m_nOutlierSigma;
    v.m_fElimLow = d.m_fElimLow;
    v.m_bElimErrors = d.m_bElimErrors;
    const float toDays = d.m_nErrUnit == 0 ? kDaysPerMinute : 1.0f;
    v.m_fErrMax = d.m_fErrMax * toDays;
    v.m_fErrMin = d.m_fErrMin * toDays;
    if (v.m_fFileTimeDiff == 99.0f && d.m_fTimeDiff != v.m_fTimeDiff) v.m_fTimeDiff = v.m_fFileTimeDiff = d.m_fTimeDiff;
    v.m_bDetailsAllowed = d.m_bDetailsAllowed;
    v.m_strSettingsNote = SET_Lichtkurve::WithoutPlaceholder(d.m_strMiniMaxComment, "Comment MiniMax");
    v.m_strReportComment = SET_Lichtkurve::WithoutPlaceholder(d.m_strReportComment, "Comment Report-File");
    v.m_nPointSize = d.m_bBigPoints ? 2 : 1;
    v.m_bColouredFold = d.m_bColouredFold;
    if (!v.m_b4xBinned) v.m_fMagError[0] = v.m_fMagError[1] = v.m_fMagError[2] = d.m_fMagError;
    TAKE_TEXT(v.m_szCheckStar, d.m_strCheckStar);
    v.m_bChannelB = d.m_bBlue;
    v.m_bChannelV = d.m_bVisual;
    v.m_bChannelR = d.m_bRed;
    v.m_bShowBV = d.m_bShowBV;
    v.m_bShowVR = d.m_bShowVR;
    const float trans[7] = {d.m_fTr, d.m_fTg, d.m_fTb, d.m_fTbv, d.m_fTvr, d.m_fCbvo, d.m_fCvro};
    std::copy(std::begin(trans), std::end(trans), v.m_fTrans);
    v.m_bUseTbvTvr = d.m_bUseTbvTvr;
    v.m_bDayAveraged = d.m_bDayAveraged;
    v.m_nFourierMode = d.m_bDerivatives ? 2 : d.m_bFourier ? 1 : 0;
    v.m_dFourierPeriod = static_cast<float>(d.m_dFourierPeriod);
    if (d.m_nFourierOrder != v.m_nFourierOrder) v.m_strMethodNote.clear();
    v.m_nFourierOrder = d.m_nFourierOrder;
    v.m_fSwaspMaxErr = d.m_fSwaspMaxErr;
    v.m_bCompValid = d.m_bCompValid;
    for (int k = 0; k < 5; ++k) {
        TAKE_TEXT(v.m_szStarNames[k + 1], d.m_strCompName[k]);
        v.m_fCompMagV[k + 1] = d.m_fCompMag[k];
    }
    v.m_fPlotMagTop = d.m_fPlotMagTop;
    v.m_fPlotMagBottom = d.m_fPlotMagBottom;
    v.m_bFixedMagRange = d.m_bFixedRange;
    // A star file cannot add columns to loaded points. One with fewer comparison magnitudes leaves the stars from
    // its count on out of the ensemble: their columns, fluxes and catalogue values stay with the points, so that a
    // night of the same stars can be added.
    const bool loaded = v.m_nPoints > 0;
    if (loaded)
        v.m_nEnsembleStars = d.m_nStars < v.m_nStars ? std::max(d.m_nStars, 2) : 0;
    else
        v.m_nStars = std::clamp(d.m_nStars, 0, kMaxStars);
    v.m_iStar = std::clamp(d.m_iStar, 0, kMaxStars - 1);
    if (loaded && v.m_nStars >= 2) v.m_iStar = std::clamp(v.m_iStar, 1, v.m_nStars - 1);
    // Elements typed in or read from a star file are those of the star the dialog names; untouched ones stay
    // with the star they were taken for.
    if (d.m_dCatPeriod != shown.period || d.m_dCatEpoch != shown.epoch)
        TakeCatalogueElements(v, d.m_dCatPeriod, d.m_dCatEpoch, v.m_strStarName);
    v.m_strStarFileDir = d.m_strStarFilePath;
}

void CPeriodView::ApplySettingsToData(float swaspLimitBefore, int elimErrorsBefore) {
    // Only differences to comparison star 1 (V-C) take its catalogue magnitude; final magnitudes stay.
    if (m_bCompValid == 1 && m_nComputeMode == 1 && m_bDiffMagnitudes == 1) ApplyMagShift(m_fCompMagV[1]);
    // Only a changed limit switches points, so the user's own switch-offs stay.
    if (m_bSrcSwasp && m_fSwaspMaxErr < 1 && m_fSwaspMaxErr != swaspLimitBefore) SwitchByError(*this, m_fSwaspMaxErr);
    if (m_bNoCompStrip == 0 && m_nComputeMode > 0) {
        if (m_b4xBinned || m_bDayAveraged || m_bPointsMerged) {
            host().messageBox(
                "Helligkeiten werden nicht neu berechnet, Änderungen von Tr, Tg ,... werden nicht wirksam", "WARNUNG");
        } else {
            if (!m_bCheckFiles) m_nPointsBeforeAdd = 0;
            // A shown cut-out stays: the magnitudes are calculated within it.
            if (m_nZoomLevel == 0)
                CalculateMagnitudesKeepingElements();
            else
                CalculateMagnitudesInShownInterval();
        }
    }
    // Only a result file knows the error marks of its rows.
    if (m_bElimErrors != elimErrorsBefore && m_strSourceProgram == "Brelmo") OnOpenResult();
}

void CPeriodView::OnSettingsLichtkurve() {
    if (ShowHelpInstead("Help\\Hilfe_Settings.rtf")) return;
    SET_Lichtkurve dialog;
    dialog.m_strProgramDir = GetProgramFolder();
    FillSettingsDialog(*this, dialog);
    const float swaspLimitBefore = m_fSwaspMaxErr;
    const int elimErrorsBefore = m_bElimErrors;
    const bool accepted = host().runModal(dialog) == platform::IDOK;
    TakeBackSettings(dialog, *this);

    if (m_nComputeMode > 0) m_strStatusMark = platform::format("MUNIWIN: %i VerglSterne", EnsembleStars() - 1);
    // Abbrechen changes no data, whatever the dialog's own buttons read into the settings.
    if (accepted) ApplySettingsToData(swaspLimitBefore, elimErrorsBefore);

    const std::string filter = TEXT_OF(m_szFilter);
    if (std::find(std::begin(kFilters), std::end(kFilters), filter) == std::end(kFilters))
        host().messageBox(
            "Filter sollte TR, TG, TB, TRTGTB, RGB, o, -Ir, -I-U\nU,B,V (Johnson), R,I (Cousins). CV oder na sein",
            "Warnung Filter");
    invalidate();
}

} // namespace orvane

// Timing of maxima and minima on the loaded curve: the searches of the menu and the toolbar, the error
// estimate, the finders that walk through a long curve, and the way through their lists.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/analysis/extrema.h"
#include "orvane/analysis/fourier.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

using extrema::Found;
using extrema::Kind;

namespace {

constexpr int kLastEntry = 998;   // the lists hold entries 1 .. 998
constexpr int kFinderPumps = 300; // waiting messages let through after each fitted extremum
constexpr auto kRepaintInterval = std::chrono::milliseconds(250);
constexpr const char* kEstimateRefused = "Varianz des Max und Min ist nicht abschätzbar\n";

enum class Method { Point, RunningMean, Fourier };

struct Timed {
    Found found;
    Method method;
};

// Times an extremum with the methods the settings choose: the extreme point (neither running mean nor
// Fourier curve), the running mean, the Fourier curve; each later method that finds a time overrides an
// earlier one. Every method keeps to the shown interval and to switched-on points.
std::optional<Timed> SearchExtremum(CPeriodView& v, Kind kind) {
    const int n = std::clamp(v.m_nPoints, 0, kMaxPoints);
    std::optional<Timed> timed;
    if (v.m_bSmoothExtrema == 0 && v.m_nFourierMode == 0) {
        if (auto point = extrema::ExtremePoint(v.m_dJD, v.m_fMag, n, v.m_dJDmin, v.m_dJDmax, kind))
            timed = Timed{*point, Method::Point};
    }
    if (v.m_bSmoothExtrema == 1) {
        if (auto mean =
                extrema::RunningMeanExtreme(v.m_dJD, v.m_fMag, n, v.m_nSmoothHalf, v.m_dJDmin, v.m_dJDmax, kind))
            timed = Timed{*mean, Method::RunningMean};
    }
    if (v.m_nFourierMode == 1) {
        const int order = v.m_nFourierOrder;
        const float shift = static_cast<float>(v.m_dFourierShift);
        if (auto fitted = extrema::GridExtreme([&](double t) { return v.FourierValueShifted(t, order, shift); },
                                               v.m_dJDmin, v.m_dJDmax, kind))
            timed = Timed{*fitted, Method::Fourier};
    }
    return timed;
}

// Why a time of the Fourier curve is no timing of the shown points: it lies before or after all of them, or in
// a gap between them where the curve is not held by any point. Empty when it lies among them.
std::string RefusalOfFittedTime(const CPeriodView& v, Kind kind, double t) {
    std::vector<double> times;
    const int n = std::clamp(v.m_nPoints, 0, kMaxPoints);
    for (int i = 0; i < n; ++i)
        if (v.m_dJD[i] > 0 && v.m_dJD[i] >= v.m_dJDmin && v.m_dJD[i] <= v.m_dJDmax) times.push_back(v.m_dJD[i]);
    const extrema::Placement place = extrema::PlaceAmongPoints(std::move(times), t);
    const char* what = kind == Kind::Maximum ? "Das Maximum" : "Das Minimum";
    switch (place.where) {
        case extrema::Placement::Where::AmongPoints: return {};
        case extrema::Placement::Where::OutsidePoints:
            return platform::format("%s der Fourier-Kurve bei JD %.5f liegt außerhalb der Messpunkte (JD %.5f bis "
                                    "%.5f).\nDie Zeit wird nicht übernommen; der Ausschnitt sollte das Extremum "
                                    "mit Messpunkten zeigen.",
                                    what, t, place.before, place.after);
        case extrema::Placement::Where::InGap:
            return platform::format("%s der Fourier-Kurve bei JD %.5f liegt in einer Lücke der Messpunkte von %.0f "
                                    "Minuten (JD %.5f bis %.5f).\nDie Zeit wird nicht übernommen.",
                                    what, t, (place.after - place.before) * 1440, place.before, place.after);
    }
    return {};
}

// Whether t is the time of the first or the last switched-on point of the shown interval.
bool AtEdgeOfShownPoints(const CPeriodView& v, double t) {
    double first = 0, last = 0;
    const int n = std::clamp(v.m_nPoints, 0, kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const double jd = v.m_dJD[i];
        if (!(jd > 0) || jd < v.m_dJDmin || jd > v.m_dJDmax) continue;
        if (first == 0 || jd < first) first = jd;
        if (jd > last) last = jd;
    }
    return first != 0 && (t == first || t == last);
}

// Who times: a command of the menu or the toolbar; the error estimate, which needs the curve's extreme values
// and times them as the commands do, but passes over a time away from the points without a word (the opposite
// extreme of a cut-out around one extremum lies at its edge); or the finders' walk, which asks for no
// heliocentric time and passes over an extremum it cannot take without a word.
enum class Caller { Command, Estimate, Finder };

// The search of one kind as the commands run it: the time and its magnitude into the members, then the
// heliocentric time once (not for the finders), and a redraw. A time of the Fourier curve away from the points
// is refused. Returns what was found, before the heliocentric step moves it.
std::optional<Found> TimeAndStore(CPeriodView& v, Kind kind, Caller caller = Caller::Command) {
    std::optional<Timed> timed = SearchExtremum(v, kind);
    if (timed && timed->method == Method::Fourier) {
        const std::string refusal = RefusalOfFittedTime(v, kind, timed->found.time);
        if (!refusal.empty()) {
            if (caller == Caller::Command) v.host().messageBox(refusal, "Abbruch");
            timed.reset();
        }
    }
    // The estimate takes the extreme values of the shown points; one at the first or the last of them is where the
    // cut-out ends, not an extremum of the curve, and is no timing.
    if (timed && timed->method != Method::Fourier && caller == Caller::Estimate &&
        AtEdgeOfShownPoints(v, timed->found.time))
        timed.reset();
    if (timed) {
        const bool heliocentric = caller != Caller::Finder;
        const bool maximum = kind == Kind::Maximum;
        float* mags = maximum ? v.m_fMaxMag : v.m_fMinMag;
        const float mag = static_cast<float>(timed->found.mag);
        switch (timed->method) {
            case Method::Fourier:
                // The curve of the fitted channel: every shown channel gets it. A channel not shown gets none, so
                // that no magnitude of an earlier timing stands beside this time; V when no channel is shown.
                mags[2] = v.m_bChannelR ? mag : 0;
                mags[0] = v.m_bChannelV || !(v.m_bChannelR || v.m_bChannelB) ? mag : 0;
                mags[1] = v.m_bChannelB ? mag : 0;
                break;
            case Method::RunningMean: mags[0] = mag; break; // the mean of channel V, whichever channels are shown
            case Method::Point: mags[0] = mag; break;       // the extreme point of channel V
        }
        // These methods time channel V only: a magnitude of B or R left from an earlier timing is no magnitude
        // of this time.
        if (timed->method != Method::Fourier) mags[1] = mags[2] = 0;
        if (maximum) {
            v.m_dJDMaximum = timed->found.time;
            if (heliocentric) v.ComputeJDmaximumhel();
        } else {
            v.m_dJDMinimum = timed->found.time;
            if (heliocentric) v.ComputeJDminimumhel();
        }
    }
    v.invalidate();
    if (!timed) return std::nullopt;
    return timed->found;
}

// ---- the finders ----

// Shows an entry of a finder's list as the timed extremum, in both members as a search on the same data sets
// them. The lists keep the curve's own times: those of heliocentric data (HJD, and the heliocentric times of
// Kepler, SuperWASP and ASAS) are the heliocentric time, and the geocentric member is 0 except for Kepler data
// not marked as HJD, whose blocks show it; a geocentric time gets its heliocentric twin where the star's
// coordinates are known and none otherwise, so that no geocentric time is reported or saved as heliocentric; a
// time of an undetermined base stays a time of its own.
void ShowListEntry(CPeriodView& v, Kind kind, double time, float mag) {
    const bool maximum = kind == Kind::Maximum;
    double& geocentric = maximum ? v.m_dJDMaximum : v.m_dJDMinimum;
    double& heliocentric = maximum ? v.m_dJDMaximumHel : v.m_dJDMinimumHel;
    // The entry holds channel V only: a magnitude of B or R left from an earlier timing is no magnitude of it.
    float* mags = maximum ? v.m_fMaxMag : v.m_fMinMag;
    mags[0] = mag;
    mags[1] = mags[2] = 0;
    v.m_strTimingStar = v.m_strStarName;
    if (v.CurveTimesAreHeliocentric()) {
        heliocentric = time;
        const bool keplerOfItsOwnBase =
            v.m_bSrcKepler == 1 && v.m_nHJD != 1 && v.m_bSrcSwasp == 0 && v.m_nAsasCurves <= 0;
        geocentric = keplerOfItsOwnBase ? time : 0;
        return;
    }
    geocentric = time;
    heliocentric = v.m_nHJD == 0 && v.HasStarCoordinates() ? v.HeliocentricJD(time) : 0;
}

struct FinderKind {
    Kind kind;
    const char* title;
    const char* prompt;
    int extremaMax;
    int extremaMin;
    bool checkMagWindow; // the magnitude window must lie within 5 .. 20
    int lowestOrder;     // of the answer's Fourier order
    const char* orderText;
    bool finalFit; // one more least-squares fit after each extremum
};

const FinderKind kMinima{Kind::Minimum,
                         "Kelper - Suche Minima",
                         "mag_von ... bis,\r\nmax FourierKoeff(1,3,5,...)\r\nBasisPeriode\r\n+/-Messpunkte",
                         0,
                         1,
                         false,
                         -1,
                         "FourierKoeff  (-1 .. 20)",
                         false};
const FinderKind kSecondaryMinima{
    Kind::Minimum,
    "Kelper - Suche Neben-Minima",
    "mag_von ... bis,\r\nmax FourierKoeff(1,3,5,..)\r\n-1 ohne Korr,  0 parabolische Korr.\r\nBasisPeriode\r\n"
    "+/-Messpunkte",
    0,
    2,
    true,
    -1,
    "FourierKoeff  (-1 .. 20)",
    false};
const FinderKind kMaxima{Kind::Maximum,
                         "Kelper - Suche Maxima",
                         "mag_von ... bis,\r\nmax FourierKoeff(1.3.5,...)\r\nBasisPeriode\r\n+/-Messpunkte",
                         1,
                         0,
                         true,
                         0,
                         "FourierKoeff  (0 .. 20)",
                         true};

struct FinderAnswer {
    float magFrom = 0;
    float magTo = 0;
    int order = 0; // K
    float basePeriod = 0;
    int halfWidth = 0; // H
};

// Reads and checks the answer; the messages of a refusal are shown here. Warnings let the walk go on.
std::optional<FinderAnswer> CheckFinderAnswer(CPeriodView& v, const FinderKind& finder, std::string_view text) {
    platform::Host& host = v.host();
    double numbers[5];
    for (double& number : numbers) {
        if (!platform::scanDouble(text, number) || !std::isfinite(number)) {
            host.messageBox("Bitte fünf Zahlen eingeben: mag_von, mag_bis, FourierKoeff, BasisPeriode, +/-Messpunkte",
                            "FEHLER");
            return std::nullopt;
        }
    }
    const double magFrom = numbers[0], magTo = numbers[1], order = numbers[2], period = numbers[3], half = numbers[4];
    auto refuse = [&](const char* message) {
        host.messageBox(message, "FEHLER");
        return std::nullopt;
    };
    if (finder.checkMagWindow && (magFrom < 5 || magFrom > 20 || magTo < 5 || magTo > 20)) return refuse("mag_von");
    if (magFrom > magTo) return refuse("mag_von > mag_bis");
    if (order < finder.lowestOrder || order > 19) return refuse(finder.orderText);
    // Only a fitted walk needs a base period and a width; without them it could not fit anything.
    const bool fitted = order >= 1;
    if (fitted && !(period > 0)) return refuse("BasisPeriode  (0.1 ... 100)");
    if (fitted && !(half >= 1)) return refuse("*/-Messpunkte  Kalkulationsbereich  (1 .. 30)");
    if (period < 0.1 || period > 100) host.messageBox("BasisPeriode  (0.1 ... 100)", "Fraglich?");
    if (half < 2 || half > 30) host.messageBox("*/-Messpunkte  Kalkulationsbereich  (1 .. 30)", "Fraglich");

    FinderAnswer answer;
    answer.magFrom = static_cast<float>(magFrom);
    answer.magTo = static_cast<float>(magTo);
    answer.order = static_cast<int>(order);
    answer.basePeriod = static_cast<float>(period);
    answer.halfWidth = static_cast<int>(std::clamp(half, 0.0, static_cast<double>(kMaxPoints)));
    return answer;
}

// Fits the points first .. last and times the extremum of the fit, as the user would with a cut-out, the
// Fourier fits and the search; the cut-out is undone afterwards. None when no time was found.
std::optional<Found> FitOneExtremum(CPeriodView& v, const FinderKind& finder, const FinderAnswer& answer, int first,
                                    int last) {
    // The interval of the switched-on points of the cut-out.
    double from = 0, to = 0;
    for (int j = first; j <= last; ++j) {
        if (!(v.m_dJD[j] > 0)) continue;
        if (from == 0 || v.m_dJD[j] < from) from = v.m_dJD[j];
        if (v.m_dJD[j] > to) to = v.m_dJD[j];
    }
    v.m_dSelJDFrom = from;
    v.m_dSelJDTo = to;
    v.m_bCutOutMode = 1;
    v.ZoomToSelection();
    // The fit takes exactly the points around the candidate.
    v.m_iJDmin = first;
    v.m_iJDmax = last;
    v.m_dJDmin = from;
    v.m_dJDmax = to;

    v.m_nFourierMode = 1;
    for (int j = 0; j <= 20; ++j) {
        v.m_dFourierA[j] = 0;
        v.m_dFourierB[j] = 0;
    }
    v.m_dFourierPeriod = answer.basePeriod;
    v.m_dFourierShift = 0;
    v.FitFourierLeastSquares(1);
    v.invalidate();
    int order = 1;
    for (; order <= answer.order; order += 2) {
        v.FitFourierSearch(order);
        v.invalidate();
    }
    // The list keeps the times in the data's own time base; a warning per extremum about missing coordinates
    // would only stop the walk hundreds of times.
    const std::optional<Found> found = TimeAndStore(v, finder.kind, Caller::Finder);
    // The last fit only shows the curve: an order the window's points do not determine would be refused with a
    // message at every extremum of the walk, so it is left out.
    int used = 0;
    for (int j = first; j <= last; ++j) used += v.m_dJD[j] > 0 && IsUsableMagnitude(v.m_fFourierMag[j]);
    if (finder.finalFit && 2 * std::min(order, fourier::kMaxOrder) + 1 <= used) v.FitFourierLeastSquares(order);
    v.invalidate();
    v.host().pump(kFinderPumps);
    v.ZoomBack();
    return found;
}

void RunFinder(CPeriodView& v, const FinderKind& finder) {
    ASAS_Dlg dialog;
    dialog.m_strTitle = finder.title;
    dialog.m_strPrompt = finder.prompt;
    dialog.m_strValue = platform::format("%3.1f     %3.1f      1   3.0  10 ", v.m_fFindMagFrom, v.m_fFindMagTo);
    // Cancel ends the finder with nothing changed.
    if (v.host().runModal(dialog) != platform::IDOK) return;
    const std::optional<FinderAnswer> answer = CheckFinderAnswer(v, finder, dialog.m_strValue);
    if (!answer) return;
    v.m_fFindMagFrom = answer->magFrom;
    v.m_fFindMagTo = answer->magTo;

    const bool maximum = finder.kind == Kind::Maximum;
    double* times = maximum ? v.m_dFoundMaxJD : v.m_dFoundMinJD;
    float* mags = maximum ? v.m_fFoundMaxMag : v.m_fFoundMinMag;
    int& found = maximum ? v.m_nMaxFound : v.m_nMinFound;
    int& shown = maximum ? v.m_nMaxShown : v.m_nMinShown;
    found = 0;
    shown = 0;
    // The list's kinds stand in for the settings' until the list goes with its curve. An empty list leaves the
    // kinds as they were: the extremum timed before is still the one reported.
    const int kindsBefore[] = {v.m_nExtremaMax, v.m_nExtremaMin, v.m_nSettingsExtremaMax, v.m_nSettingsExtremaMin,
                               v.m_bFinderKinds};
    if (!v.m_bFinderKinds) {
        v.m_nSettingsExtremaMax = v.m_nExtremaMax;
        v.m_nSettingsExtremaMin = v.m_nExtremaMin;
        v.m_bFinderKinds = 1;
    }
    v.m_nExtremaMax = finder.extremaMax;
    v.m_nExtremaMin = finder.extremaMin;
    v.m_bStopSearch = 0;

    const int n = std::clamp(v.m_nPoints, 0, kMaxPoints);
    int count = 0;
    if (answer->order <= 0) {
        for (const Found& entry : extrema::WalkExtrema(v.m_dJD, v.m_fMag, n, finder.kind, answer->magFrom,
                                                       answer->magTo, answer->order, kLastEntry)) {
            ++count;
            times[count] = entry.time;
            mags[count] = static_cast<float>(entry.mag);
        }
    } else {
        // Each extremum asks for several repaints; the window shows a few of them a second. Nobody draws the
        // derivatives of the cut-outs' fits: their scale is computed once, for the last fit.
        // The cut-outs of the walk are its own: the elements the user has stay as they were.
        struct WalkState {
            explicit WalkState(CPeriodView& view) : v(view), period(view.m_dPeriod), epoch(view.m_dEpoch) {
                v.holdRepaints(true);
                v.DeferDerivativeMaxima(true);
            }
            ~WalkState() {
                v.m_dPeriod = period;
                v.m_dEpoch = epoch;
                v.DeferDerivativeMaxima(false);
                v.holdRepaints(false);
            }
            CPeriodView& v;
            double period, epoch;
        } walk(v);
        auto lastRepaint = std::chrono::steady_clock::now();
        for (int i = 5; i <= n - 6 && v.m_bStopSearch == 0 && count < kLastEntry; ++i) {
            if (!extrema::IsFinderCandidate(v.m_dJD, v.m_fMag, n, i, finder.kind, answer->magFrom, answer->magTo))
                continue;
            const int first = std::max(0, i - answer->halfWidth);
            const int last = std::min(n - 1, i + answer->halfWidth);
            if (const std::optional<Found> entry = FitOneExtremum(v, finder, *answer, first, last)) {
                ++count;
                times[count] = entry->time;
                mags[count] = static_cast<float>(entry->mag);
            }
            if (std::chrono::steady_clock::now() - lastRepaint > kRepaintInterval) {
                v.holdRepaints(false);
                v.holdRepaints(true);
                lastRepaint = std::chrono::steady_clock::now();
            }
        }
    }
    found = count;
    // The first entry is shown; an empty list shows nothing.
    if (count > 0) {
        shown = 1;
        ShowListEntry(v, finder.kind, times[1], mags[1]);
    } else {
        v.m_nExtremaMax = kindsBefore[0];
        v.m_nExtremaMin = kindsBefore[1];
        v.m_nSettingsExtremaMax = kindsBefore[2];
        v.m_nSettingsExtremaMin = kindsBefore[3];
        v.m_bFinderKinds = kindsBefore[4];
    }
    v.invalidate();
}

} // namespace

void CPeriodView::OnSearchMaximum() { TimeAndStore(*this, Kind::Maximum); }

void CPeriodView::OnSearchMinimum() { TimeAndStore(*this, Kind::Minimum); }

void CPeriodView::OnToolbarSearchMaximum() { OnSearchMaximum(); }

void CPeriodView::OnToolbarSearchMinimum() { OnSearchMinimum(); }

void CPeriodView::OnEstimateExtremumError() {
    if (ShowHelpInstead("Help\\Hilfe_VarMaxMin.rtf")) return;
    host().messageBox("Diese Funktion ist noch experimentell.\nDie Lichkurve sollte nur die ansteigende und die "
                      "fellendende Flanke\ndes Max oder Min enthalten (siehe Hilfe-Datei)",
                      "Hinweis");
    // Each refusal says its cause; the old errors stay.
    const auto refuse = [this](const char* cause) {
        host().messageBox(std::string(kEstimateRefused) + cause, "Abbruch");
    };
    if (m_dFourierRms == 0) {
        refuse("Vorher muss Fourier-Approximation durchgeführt werden.");
        return;
    }
    // The extreme values of the curve in the shown window; their times are taken where points hold them.
    const std::optional<Timed> brightest = SearchExtremum(*this, Kind::Maximum);
    const std::optional<Timed> faintest = SearchExtremum(*this, Kind::Minimum);
    TimeAndStore(*this, Kind::Maximum, Caller::Estimate);
    TimeAndStore(*this, Kind::Minimum, Caller::Estimate);
    // The index span of the shown points, without the points of another night stored between them.
    const int span = m_iJDmax - m_iJDmin - ActiveRange().outside;
    if (span < 2) {
        refuse("Es sind zu wenige Messpunkte im Ausschnitt (mindestens 3).");
        return;
    }
    if (!brightest || !faintest || !(faintest->found.mag > brightest->found.mag)) {
        refuse("Die Kurve im Ausschnitt hat kein Maximum und Minimum verschiedener Helligkeit.");
        return;
    }
    const std::optional<double> error =
        extrema::ExtremumTimeError(m_dFourierRms, m_dJDmax - m_dJDmin, span, faintest->found.mag, brightest->found.mag);
    if (!error) {
        refuse("Die Abschätzung ergibt keinen endlichen Wert.");
        return;
    }
    m_fErrMax = static_cast<float>(*error);
    m_fErrMin = static_cast<float>(*error);
    invalidate();
}

void CPeriodView::OnFindMaxima() { RunFinder(*this, kMaxima); }

void CPeriodView::OnFindMinima() { RunFinder(*this, kMinima); }

void CPeriodView::OnFindSecondaryMinima() { RunFinder(*this, kSecondaryMinima); }

void CPeriodView::OnShowNextExtremum() {
    if (m_bSrcKepler != 1) return;
    if (m_nMinFound > 0) {
        if (m_nMinShown < m_nMinFound) ++m_nMinShown;
        m_nMinShown = std::clamp(m_nMinShown, 1, std::min(m_nMinFound, kFoundSlots - 1));
        ShowListEntry(*this, Kind::Minimum, m_dFoundMinJD[m_nMinShown], m_fFoundMinMag[m_nMinShown]);
        invalidate();
    }
    if (m_nMaxFound > 0) {
        if (m_nMaxShown < m_nMaxFound) ++m_nMaxShown;
        m_nMaxShown = std::clamp(m_nMaxShown, 1, std::min(m_nMaxFound, kFoundSlots - 1));
        ShowListEntry(*this, Kind::Maximum, m_dFoundMaxJD[m_nMaxShown], m_fFoundMaxMag[m_nMaxShown]);
        invalidate();
    }
}

} // namespace orvane

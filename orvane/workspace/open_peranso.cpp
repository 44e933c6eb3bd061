// Reading CBA/PERANSO "PHOTOMETRIC CCD" files into the light-curve window.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "orvane/files/light_curve_import.h"
#include "orvane/files/peranso_file.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

// Opens a CBA/PERANSO photometry file chosen by the user and replaces the loaded curve with it as
// data set 0. The help text may be shown instead. A cancelled dialog, an unreadable file, text
// that is not a CBA/PERANSO file, or no row left after dropping rows without comparison stars all
// return before the curve is touched. Header values the file gives then replace those of the view,
// the points are stored, compute mode 2 is set, and OnMagCalculation forms the magnitudes before
// ranges and statistics. An unknown time base is asked about last, after the curve is already
// drawn.
void CPeriodView::OnOpenPhoranso() {
    if (ShowHelpInstead("Help\\Hilfe_PHORANSO.rtf")) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "*.txt";
    request.initialName = m_strDefaultDir;
    request.mustExist = true;
    request.filter = "CBA Files(*.txt)|*.txt|All Files(*.*)|*.*||";
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return; // a cancelled dialog says nothing
    const std::string& path = paths.front();
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return;
    ReaderDialogue dialogue(HostAsk(host()));
    // The full kMaxPoints is the room, since the file fills a fresh curve from index 0.
    PeransoParse parse = ParsePeranso(*file, kMaxPoints, dialogue);
    if (!parse.isPeranso) {
        host().messageBox(platform::toUtf8(parse.line2), "Das ist keine CBA/PERANSO-Datei");
        return;
    }

    // A row without a comparison star of the ensemble would get a magnitude from the stars it lacks.
    if (const int leftOut = LeaveOutRowsWithoutComparisonStars(parse); leftOut > 0) {
        // The notice counts the dropped rows, for example 3 rows without their comparison stars.
        const ResultNotice notice = RowsWithoutComparisonStarNotice(leftOut);
        host().messageBox(notice.text, notice.caption);
    }

    // A file without a data row replaces nothing.
    if (parse.points.empty()) {
        host().messageBox(kNoPointsReadText, path);
        return;
    }

    // The file replaces the loaded curve as data set 0; only now does the title name it.
    ShowWindowTitle(host(), m_pMainWnd, m_strMainTitle + "- PHORANSO - " + path);
    // The loaded curve is dropped only here, after every check has passed.
    StartFreshCurve(*this, path);
    m_strDefaultDir = platform::folderOf(path);
    m_strStarName = parse.starName;
    m_strStarNamePart1 = parse.constellation;
    m_strStarNamePart2 = parse.designation;
    KeepStarTextsWithTheirStar(*this);
    // Without a version, the text keeps its trailing space.
    m_strSourceProgram = parse.version.empty() ? "Phoranso " : "Phoranso " + parse.version;
    if (parse.hasCoordinates) {
        m_nRAh = parse.raHours;
        m_fRAmin = parse.raMinutes;
        m_fDEdeg = parse.decDegrees;
    }
    if (parse.hasObserver) platform::copyText(m_szObserverName, sizeof m_szObserverName, parse.observer);
    if (parse.hasRange) {
        m_dGcvsMax = parse.gcvsMax;
        m_dGcvsMin = parse.gcvsMin;
    }
    if (parse.hasType) m_strHeaderNote = parse.type;
    if (parse.hasPeriod || parse.hasEpoch) {
        const CatalogueElements before = CatalogueElementsOf(*this, m_strStarName);
        TakeCatalogueElements(*this, parse.hasPeriod ? parse.period : before.period,
                              parse.hasEpoch ? parse.epoch : before.epoch, m_strStarName);
    }
    if (parse.hasAperture)
        platform::copyText(m_szAperture, sizeof m_szAperture, platform::format("%i Pix", parse.aperture));
    // The exposure is taken only together with the filter.
    if (parse.hasFilter) {
        platform::copyText(m_szFilter, sizeof m_szFilter, parse.filter);
        platform::copyText(m_szExposure, sizeof m_szExposure, parse.exposure);
    }
    // Comparison stars the file does not give are left as they are here.
    for (int k = 1; k <= kPeransoComparisonStars; ++k) {
        const PeransoComparison& c = parse.comparison[k];
        if (!c.given) continue;
        m_fCompMagV[k] = c.v;
        m_fCompMagB[k] = c.b;
        m_fCompMagR[k] = c.r;
        platform::copyText(m_szStarNames[k], kStarNameSize, c.name);
    }
    // The star count comes from the file, before the shown comparison star is kept within it.
    m_nStars = parse.stars;
    KeepShownComparisonStarWithin(*this);
    m_nHJD = parse.hjd;
    m_bThreeColours = 0;
    m_dJDMaximum = m_dJDMinimum = m_dJDMaximumHel = m_dJDMinimumHel = 0;
    StoreImportedPoints(*this, 0, parse.points, 0);
    m_nRowsRead = static_cast<int>(parse.points.size());
    m_nPoints = m_nRowsRead;
    m_nPointsRead = m_nPoints;
    m_nDataSet = 1;
    m_nComputeMode = 2; // the JDs are final; the calculation forms the magnitudes
    m_bDiffMagnitudes = 0;
    m_bCheckFiles = 0;
    // This comes after the points and star count are stored, so the calculation sees the new rows.
    OnMagCalculation();

    ComputeImportRanges(*this, 0.1f, false);
    m_nPointsRead = CountPointsInRange(*this);
    ComputeColumnStatistics();
    // Names from index m_nStars to 24 become "-".
    for (int k = std::max(m_nStars, 0); k <= 24; ++k) platform::copyText(m_szStarNames[k], kStarNameSize, "-");
    m_bThreeColours = 0;
    invalidate();
    // Yes sets HJD; No or Cancel sets geocentric JD, and the curve is drawn again.
    if (m_nHJD < 0) {
        m_nHJD = host().messageBox("Es wurde kein Hinweis auf JD oder HJD gefunden", "Sind die Daten HJD?",
                                   platform::Buttons::YesNoCancel) == platform::IDYES
                     ? 1
                     : 0;
        invalidate();
    }
}

} // namespace orvane

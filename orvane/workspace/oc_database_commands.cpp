// Commands that read the published collections (GEOS export, BAV minima database) into the O-C list and save
// the user's own timings to the database. Files are read whole and parsed first; the window changes only when
// a list was read.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "orvane/files/oc_database_files.h"
#include "orvane/files/oc_files.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

const char kNoTimeText[] = "In der Datei wurde keine Zeit gefunden.";

// What the GCVS look-up changes, kept to be put back when the command ends without a list.
struct GcvsElements {
    double period, gcvsPeriod, epoch, gcvsEpoch, magnitude1, magnitude2;
    int number;
    std::string type;

    explicit GcvsElements(const LightCurveModel& m)
        : period(m.m_dPeriod), gcvsPeriod(m.m_dGcvsPeriod), epoch(m.m_dEpoch), gcvsEpoch(m.m_dGcvsEpoch),
          magnitude1(m.m_dGcvsMin), magnitude2(m.m_dGcvsMax), number(m.m_nLcdbNumber),
          type(m.m_szGcvsType, strnlen(m.m_szGcvsType, sizeof m.m_szGcvsType)) {}
    void restore(LightCurveModel& m) const {
        m.m_dPeriod = period;
        m.m_dGcvsPeriod = gcvsPeriod;
        m.m_dEpoch = epoch;
        m.m_dGcvsEpoch = gcvsEpoch;
        m.m_dGcvsMin = magnitude1;
        m.m_dGcvsMax = magnitude2;
        m.m_nLcdbNumber = number;
        platform::copyText(m.m_szGcvsType, sizeof m.m_szGcvsType, type);
    }
};

// Whether the timings now held belong to the star named; a timing whose star was never noted counts as the
// current star's.
bool TimingOfStar(const LightCurveModel& m, const std::string& star) {
    return m.m_strTimingStar.empty() || platform::equalsNoCase(platform::trim(m.m_strTimingStar), platform::trim(star));
}

std::vector<OCEntry> Joined(std::vector<OCEntry> front, const std::vector<OCEntry>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

} // namespace

void CPeriodView::OnGeosRead() {
    if (ShowHelpInstead("Help\\Hilfe_GEOS.rtf")) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "txt";
    request.filter = "GEOS Files (Result*.csv)|*.csv||";
    request.initialFolder = m_strGeosDir;
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return; // a cancelled dialog says nothing
    const std::string& path = paths.front();
    m_strGeosDir = platform::folderOf(path);
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) {
        host().messageBox(path, "File existiert nicht");
        return;
    }
    const OCListParse parse = ParseGeosFile(*text);
    if (parse.entries.empty() && parse.timesLeft == 0) {
        host().messageBox(kNoTimeText, path);
        return;
    }

    std::vector<OCEntry> own = OwnOCTimings(*this);
    if (!own.empty() &&
        host().messageBox("Soll es angezeigt werden?", "Ein Maximum/Minimum einer Lichtkurve wurde ermittelt",
                          platform::Buttons::YesNo) != platform::IDYES)
        own.clear();
    const int timesLeft = parse.timesLeft + StoreOCEntries(*this, 0, Joined(own, parse.entries));
    m_dEpoch = m_dJDmin;
    const OCStarName star = SplitOCStarName(m_strStarName);
    if (SearchGcvsByName(star.constellation, star.designation) == -1)
        host().messageBox(platform::format(" Star: %s %s \n\n hint: enter star name in settings (shift s)",
                                           star.constellation.c_str(), ("|" + star.designation + " ").c_str()),
                          "Star not found in GCVS, no period");
    m_dEpoch = FullJDEpoch(m_dEpoch);
    m_dGcvsPeriod = m_dPeriod;
    ShowReadOCList("Data from GEOS RR Lyr database (Le Borgne et al. 2007, A&A 476, 307)", timesLeft);
}

void CPeriodView::OnLcdbRead() {
    using platform::Buttons;
    using platform::IDYES;
    const OCStarName star = SplitOCStarName(m_strStarName);
    const std::string nameText = "|" + star.designation + " ";
    KeepStarTextsWithTheirStar(*this); // the catalogue range put back below is this star's
    const GcvsElements before(*this);

    // The star's file: by its GCVS number, or by its name when GCVS does not know it.
    std::string path;
    if (SearchGcvsByName(star.constellation, star.designation) < 0) {
        if (host().messageBox(platform::format("Star not found in GCVS, no period\n'%s %s' is star name in settings",
                                               star.constellation.c_str(), nameText.c_str()),
                              "Search file directly?", Buttons::YesNo) != IDYES) {
            before.restore(*this);
            return;
        }
        path = LcdbFileOfStar(m_strProgramDir, star);
    } else {
        path = LcdbFileOfNumber(m_strProgramDir, m_nLcdbNumber);
    }
    std::optional<std::string> text = platform::readWholeFile(path);

    // The tolerant search offers the files whose names hold the star's name.
    std::optional<std::string> fileStarName;
    if (!text) {
        if (host().messageBox(path, "File is not in DataBase.  Continue with tolerant search?", Buttons::YesNo) !=
            IDYES) {
            before.restore(*this);
            return;
        }
        const std::string folder = LcdbFolder(m_strProgramDir);
        std::optional<std::string> chosen;
        for (const std::string& name : LcdbCandidates(platform::findFiles(folder, "*.txt"), star)) {
            if (host().messageBox(name, "Open this file. OK?", Buttons::YesNo) == IDYES) {
                chosen = name;
                break;
            }
        }
        if (!chosen) {
            host().messageBox(platform::format("%s *%s*", star.constellation.c_str(), star.designation.c_str()),
                              "NOT FOUND");
            before.restore(*this);
            return;
        }
        path = folder + *chosen;
        text = platform::readWholeFile(path);
        if (!text) {
            host().messageBox(path, "Not found");
            before.restore(*this);
            return;
        }
        fileStarName = StarNameOfLcdbFile(*chosen);
    }

    const LcdbParse parse = ParseLcdbFile(*text);
    if (parse.entries.empty() && parse.timesLeft == 0) {
        host().messageBox(kNoTimeText, path);
        before.restore(*this);
        return;
    }
    if (fileStarName) {
        // The file the user chose is of the star searched for: a timing of that star is a timing of the file's.
        if (!m_strTimingStar.empty() && TimingOfStar(*this, m_strStarName)) m_strTimingStar = *fileStarName;
        m_strStarName = *fileStarName;
    }
    int first = 0;
    if (m_bBRView == 1 && m_nOCCount > 0 &&
        host().messageBox("Sollen die LkDB-Daten zu den \nbereits gelesenen Daten hinzugefügt werden?", m_strStarName,
                          Buttons::YesNo) == IDYES)
        first = ClampedCount(m_nOCCount, kMaxOCEntries);

    if (parse.period && m_dPeriod == 1.0) m_dPeriod = *parse.period;
    if (parse.epoch && m_dEpoch == 0) m_dEpoch = *parse.epoch;
    m_dEpoch = FullJDEpoch(m_dEpoch);
    // The user's timings go in front only when they are of this star.
    std::vector<OCEntry> own;
    if (TimingOfStar(*this, m_strStarName)) own = OwnLcdbTimings(*this, first);
    const int timesLeft = parse.timesLeft + StoreOCEntries(*this, first, Joined(own, parse.entries));
    if (m_dEpoch == 0) m_dEpoch = m_dJDmin;
    m_strLcdbFile = path;
    m_strLcdbStar = m_strStarName;
    ShowReadOCList("Data from BAV-LkDB ", timesLeft);
}

void CPeriodView::OnLcdbSave() {
    if (m_strLcdbFile.empty()) return;
    // A database file takes the timings of its own star only.
    const bool timed = ReportedMinimumHel(*this) > 0 || ReportedMaximumHel(*this) > 0;
    if (timed && !TimingOfStar(*this, m_strLcdbStar)) {
        host().messageBox(platform::format("Die Zeitbestimmung gehört zu Stern %s, die Datenbank zu %s",
                                           m_strTimingStar.c_str(), m_strLcdbStar.c_str()),
                          "Nicht gespeichert");
        return;
    }
    if (host().messageBox(m_strLcdbFile, "Neues MinMax in Datenbak speichern?", platform::Buttons::YesNo) !=
        platform::IDYES)
        return;
    // The database holds heliocentric times: a timing without its heliocentric time is not saved, and said so.
    const auto sayUnsaved = [this](const char* what, double jd) {
        host().messageBox(platform::format("%s bei JD %.5f hat keine heliozentrische Zeit: die Daten sind "
                                           "geozentrisch und der Stern hat keine Koordinaten (Settings), oder die "
                                           "Zeitbasis der Daten ist unbestimmt.\nEs wird nicht in der Datenbank "
                                           "gespeichert.",
                                           what, jd),
                          "Nicht gespeichert");
    };
    // Only the kinds the settings report are saved.
    const bool minimum = m_nExtremaMin == 1 || m_nExtremaMin == 2, maximum = m_nExtremaMax > 0;
    if (minimum && m_dJDMinimumHel <= 2400000 && m_dJDMinimum > 2400000) sayUnsaved("Das Minimum", m_dJDMinimum);
    if (maximum && m_dJDMaximumHel <= 2400000 && m_dJDMaximum > 2400000) sayUnsaved("Das Maximum", m_dJDMaximum);
    const std::string observer(m_szObserverName, strnlen(m_szObserverName, sizeof m_szObserverName));
    const std::string records = LcdbAppendText(platform::readWholeFile(m_strLcdbFile).value_or(""),
                                               ReportedMinimumHel(*this), ReportedMaximumHel(*this), observer);
    if (!records.empty()) WriteReportText(m_strLcdbFile, "a", records);
}

} // namespace orvane

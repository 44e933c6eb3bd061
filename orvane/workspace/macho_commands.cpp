// MACHO photometry files, read star by star from the open file, and the list of variables found in them.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "orvane/files/survey_model.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

const SurveyHeaderTexts kMachoTexts{"", "150s", "R", "MACHO", "", "", "", "", "", ""};

// Lines of the open file, each one read in a buffer kept from line to line; a line can be given back, so that
// the first line of the next star stays for the next read.
class MachoLines {
public:
    explicit MachoLines(std::FILE* file) : file_(file) {}
    ~MachoLines() { std::free(buffer_); }
    MachoLines(const MachoLines&) = delete;
    MachoLines& operator=(const MachoLines&) = delete;

    bool next(std::string_view& line) {
        start_ = std::ftell(file_);
        const ssize_t got = getline(&buffer_, &capacity_, file_);
        if (got < 0) return false;
        line = std::string_view(buffer_, static_cast<std::size_t>(got));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        return true;
    }
    void giveBack() { std::fseek(file_, start_, SEEK_SET); }

private:
    std::FILE* file_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    long start_ = 0;
};

// The star number of the next line of the open file, which stays unread.
std::optional<int> PeekStar(std::FILE* file) {
    MachoLines lines(file);
    std::string_view line;
    while (lines.next(line)) {
        const std::optional<int> star = MachoStarOf(line);
        if (!star) continue;
        lines.giveBack();
        return star;
    }
    return std::nullopt;
}

} // namespace

void CPeriodView::OnOpenMacho() {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.*");
    if (!path) return;
    const std::string name = platform::fileNameOf(*path);
    // A folder opens as a stream too: only a file is read. A file that cannot be opened leaves the one being
    // stepped through open.
    std::FILE* file = platform::fileExists(*path) ? std::fopen(path->c_str(), "rb") : nullptr;
    if (!file) {
        host().messageBox(UnreadableFileText(*path), name);
        return;
    }
    CloseDataFile();
    m_fpData = file;
    platform::copyText(m_szFilePath, sizeof m_szFilePath, name);
    // The file's first star, whatever its number; one without a usable measurement is stepped over.
    m_nMachoStar = PeekStar(m_fpData).value_or(0);
    while (ReadMachoStar(m_nMachoStar) == -1 && m_fpData) {
        const std::optional<int> next = PeekStar(m_fpData);
        if (!next || *next <= m_nMachoStar) break;
        m_nMachoStar = *next;
    }
}

int CPeriodView::ReadMachoStar(int star) {
    if (!m_fpData) return -2;
    std::vector<SurveyPoint> points;
    double colourSum = 0;
    int field = 0, tile = 0, leftOver = 0;
    bool atEnd = false;
    {
        MachoLines lines(m_fpData);
        std::string_view line;
        for (;;) {
            if (!lines.next(line)) {
                atEnd = true;
                break;
            }
            const std::optional<int> number = MachoStarOf(line);
            if (number && *number > star) {
                lines.giveBack(); // the next star begins here
                break;
            }
            const std::optional<MachoLine> m = ParseMachoLine(line);
            if (!m || m->star != star || !MachoLineUsable(*m)) continue;
            const float red = MachoRedMagnitude(*m);
            if (!(red > 6 && red < 25)) continue;
            if (static_cast<int>(points.size()) >= kMaxPoints) {
                ++leftOver;
                continue;
            }
            SurveyPoint p;
            p.jd = m->mjd + 2400000.5;
            p.mag = red;
            p.magB = MachoBlueMagnitude(*m);
            points.push_back(p);
            colourSum += static_cast<double>(m->b) - m->r;
            field = m->field;
            tile = m->tile;
        }
    }
    if (atEnd) CloseDataFile();
    if (leftOver > 0) {
        const ResultNotice notice = PointLimitNotice(leftOver);
        host().messageBox(notice.text, notice.caption);
    }

    const int n = static_cast<int>(points.size());
    MachoStatistics stats;
    if (n > 0) {
        SurveyCurve curve;
        curve.source = SurveySource::Macho;
        curve.hjd = 1;
        curve.starName = platform::format("%i-%i-%i", field, tile, star);
        curve.fileName = m_szFilePath;
        curve.jdThreshold = -1e300; // every point counts
        curve.twoChannels = true;
        curve.texts = &kMachoTexts;
        if (StoreSurveyCurve(*this, host(), points, curve)) {
            m_dPeriodCopy = 0; // a period found belongs to the star before; saving this one asks for its own
            invalidate();
            const float meanColour = static_cast<float>(colourSum / n);
            stats = MachoStatisticsOf(m_fMag, n);
            if (n > 10) {
                m_fStarAvg[0] = stats.mean;
                m_fStarSigma[0] = stats.scatter;
                m_strMethodNote = platform::format("field of view=%.3fd   (VarQuali = %.3f  (B-R)instr =)  %.3f",
                                                   m_dJDmax - m_dJDmin, stats.quality, meanColour);
            }
            // Every star saved names its own colour, also one of few points.
            platform::copyText(m_szMachoColour, sizeof m_szMachoColour, platform::format("%.3f", meanColour));
            host().beep(400, 3);
        }
    }
    if (atEnd) return -2;
    if (MachoLooksVariable(n, stats)) return -3;
    return n == 0 ? -1 : star;
}

namespace {

// Steps through the stars until `done` accepts a result or the file ends; at most `limit` stars are read. A
// gap in the star numbers is stepped over at once.
void StepMachoStars(CPeriodView& v, int limit, bool (*done)(int)) {
    if (!v.m_fpData) {
        v.host().messageBox("Dateiende", "MACHO Datei");
        return;
    }
    for (int stars = 0; stars < limit;) {
        if (v.m_nMachoStar == INT_MAX) { // no star number lies behind this one
            v.CloseDataFile();
            v.host().messageBox("Dateiende", "MACHO Datei");
            return;
        }
        const int star = v.m_nMachoStar++;
        const int result = v.ReadMachoStar(star);
        if (result == -2) {
            v.host().messageBox("Dateiende", "MACHO Datei");
            return;
        }
        if (result == -1) {
            if (const std::optional<int> next = v.m_fpData ? PeekStar(v.m_fpData) : std::nullopt;
                next && *next > v.m_nMachoStar)
                v.m_nMachoStar = *next;
            continue;
        }
        ++stars;
        if (done(result)) return;
    }
}

} // namespace

void CPeriodView::OnMachoNextStar() {
    StepMachoStars(*this, 1, [](int) { return true; });
}

void CPeriodView::OnMachoNextVar() {
    StepMachoStars(*this, 1000, [](int result) { return result == -3; });
}

void CPeriodView::OnSaveMachoVar() {
    const std::string dump = ReadDumpStar("DumpStar_1.txt");
    if (m_dPeriodCopy > 20000 || m_dPeriodCopy < 0.001) {
        m_dPeriodCopy = 0;
        host().messageBox("Periode ist noch nicht bestimmt", "Hinweis");
    }
    platform::TextFile list;
    if (!list.open(host().resolvePath("MACHOvarStars.txt"), "a+")) {
        host().messageBox("File konnte nicht geöffnet werden", "MACHOvarStars.txt");
        return;
    }
    const std::string line =
        platform::format("%s & %s & %.3f & %.1f & %.3f & %.3f & %.1f  & %s\n", m_strStarName.c_str(), dump.c_str(),
                         m_dJDmin, m_dJDmax - m_dJDmin, m_fMagMin, m_fMagMax, m_dPeriodCopy, m_szMachoColour);
    if (host().messageBox(line, "print in file", platform::Buttons::YesNo) == platform::IDYES)
        list.printf("%s", line.c_str());
    if (!list.close()) host().messageBox("File konnte nicht geschrieben werden", "MACHOvarStars.txt");

    platform::copyText(m_szMiniMaxFile, sizeof m_szMiniMaxFile,
                       platform::format("MACHO_%s.jpg", m_strStarName.c_str()));
    CopyToClipboard(m_szMiniMaxFile);
    if (std::strlen(m_szMiniMaxFile) < 5) host().messageBox(m_strStarName, "Filename zu kurz");
    host().beep(600, 800);
    host().beep(500, 200);
}

std::string CPeriodView::ReadDumpStar(const std::string& file) {
    const std::optional<std::string> text = platform::readWholeFile(host().resolvePath(file));
    if (!text) {
        host().messageBox("File konnte nicht geöffnet werden", file);
        return "Error";
    }
    return DumpStarValues(*text, m_strStarName);
}

} // namespace orvane

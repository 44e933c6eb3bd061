// Reading MUNIWIN light-curve files into the light-curve window, and finding the star file of their star.

#include <algorithm>
#include <cmath>

#include "orvane/files/light_curve_import.h"
#include "orvane/files/muniwin_file.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

// Reads the MUNIWIN file that m_strDataFile names for the current data set, either replacing the
// loaded curve or adding to it, and then looks for a star file of its star. The header is parsed
// first, and every question and refusal (add or replace, file kind, time base, layout, star count)
// comes before any member is changed, so a refused file leaves the loaded curve as it was.
// Accepted rows are stored from index first on, tagged with m_nDataSet. V-C files stay final;
// instrumental files are calculated from their comparison stars. FindStarFile then searches one
// folder and its direct subfolders for a .star file whose name holds both star name parts, and
// offers each match in turn.
bool CPeriodView::ReadMuniwinFiles() {
    // m_nDataSet picks the path from m_strDataFile and tags the stored points; only values from 0
    // to kMaxDataFiles-1 go on.
    if (m_nDataSet < 0 || m_nDataSet >= kMaxDataFiles) {
        host().messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return false;
    }
    const std::string path = m_strDataFile[m_nDataSet];
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return false;
    const MuniwinHeader header = ParseMuniwinHeader(*file);

    // Every question first: a file refused here leaves the loaded curve as it was.
    bool adding = false;
    // The add question is asked only when a curve is loaded; with none, the file always starts a
    // fresh curve.
    if (m_nPoints > 0) {
        invalidate();
        adding = host().messageBox("A MUNIWIN-file already openend.\r\nAdd the data to this lightcurve?", "ADDITION",
                                   platform::Buttons::YesNo) == platform::IDYES;
    }
    // Only a file of the loaded curve's kind is added: V-C differences, instrumental magnitudes and a result
    // file's fluxes do not mix.
    if (adding && header.layout != MuniwinLayout::Unknown)
        if (const std::optional<ResultNotice> notice =
                MuniwinKindNotice(header.layout == MuniwinLayout::Differential, m_nComputeMode, m_bDiffMagnitudes)) {
            host().messageBox(notice->text, notice->caption);
            return false;
        }
    // A negative hjd means the header gave no time base; this is only a message, and the file is
    // still read with an unknown base.
    if (header.hjd < 0)
        host().messageBox("'heliocntric' oder 'geocentric' wurde in zweiter Zeile nicht gefunden\n"
                          "Orvane benötigt diese Angabe zu JD",
                          "");
    if (adding && header.hjd >= 0 && m_nHJD >= 0 && header.hjd != m_nHJD) {
        const char* question =
            header.hjd == 1
                ? "Änderung geo -> hel\nVorherige Datei war geozentrisch.\nDie neue Datei ist heliozentrisch.\n"
                  "Empfehlung: Alles geo oder Alles helio.\n\nYES = ignorieren und weiter, NO = diese Datei nicht lesen"
                : "Änderung hel -> geo\nVorherige Datei war heliozentrisch.\nDie neue Datei ist geozentrisch.\n"
                  "Empfehlung: Alles geo oder Alles helio.\n\nYES = ignorieren und weiter,   NO = diese Datei nicht "
                  "lesen";
        if (host().messageBox(question, "WARNUNG:  JDgeo - JDhelio Konflikt ", platform::Buttons::YesNo) !=
            platform::IDYES)
            return false;
    }
    // Any "na" substring in the filter text triggers the hint, and reading goes on.
    if (header.filter.find("na") != std::string::npos)
        host().messageBox(platform::toUtf8(header.line2),
                          "Hinweis: ungültiges Filter, erlaubt:-Ir,Red,Green,Blue,-I-U,V,B,R,I,TR,TB,TG");
    // Unknown layouts skipped the kind check above, so that this message is the one shown for
    // them.
    if (header.layout == MuniwinLayout::Unknown) {
        host().messageBox("Das ist ein nicht erkanntes MUNIWIN-Format.", platform::toUtf8(header.line1));
        return false;
    }
    const bool differential = header.layout == MuniwinLayout::Differential;
    if (differential)
        host().messageBox("In der ersten Zeile wurde 'JD' und 'V-C' gefunden!\nDas ist eine MUNIWIN-Differenzdatei.\n"
                          "JD V-C s1 V-K1 s3...Besser: in MUNIWIN unter 'Plot light curve' den Punkt 'instrumental "
                          "Magnitudes' auswählen.",
                          "Das Format ist nicht optimal, wird jedoch akzeptiert");

    // first is where the new rows go: 0 for a fresh curve, else m_nPoints clamped to
    // 0..kMaxPoints. With 120 points loaded, rows start at index 120, and the parser gets
    // kMaxPoints-120 as room.
    const int first = adding ? std::min(std::max(m_nPoints, 0), kMaxPoints) : 0;
    const MuniwinRows rows = ParseMuniwinRows(*file, header, kMaxPoints - first);
    if (rows.points.empty()) { // a file without a data row replaces nothing and adds nothing
        host().messageBox(kNoPointsReadText, path);
        return false;
    }
    if (!differential && rows.noComparison) host().messageBox(" C = = ", "Verglichsstern fehlt ???");
    if (!differential && rows.moreThanFive && m_nInfoMode == 1)
        host().messageBox(platform::toUtf8(header.line1),
                          "Mehr als 5 Vergleichsstere (C+K), es werden nur 5 berücksichtigt");
    const int fileStars = differential ? 2 : rows.stars > 0 ? std::max(rows.stars, 1) : m_nStars;
    if (adding && fileStars != m_nStars) {
        const ResultNotice notice = StarListNotice(fileStars, m_nStars);
        host().messageBox(notice.text, notice.caption);
        return false;
    }
    // Rows beyond the room are dropped; the notice tells how many, and the file is still taken.
    if (rows.rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(rows.rowsLeft);
        host().messageBox(notice.text, notice.caption);
    }

    // The file is accepted: the model takes it. Added V-C magnitudes take the shift that the loaded ones carry
    // (a star file's catalogue magnitude of comparison star 1), so that a later star file moves every point once.
    // The pier-flip parameters of the loaded points stay with them; a fresh curve starts without.
    const float loadedShift = adding ? m_fMagShift : 0;
    const KeepViewElements kept(*this, adding);
    // Only a fresh curve resets the pier-flip shift and the magnitude scale; added points keep
    // those of the loaded ones.
    if (!adding) {
        StartFreshCurve(*this, path);
        m_fPierFlipShift = 0;
        m_fMagScale = 1.0f;
    }
    m_date[0].year = 0;
    m_strSourceProgram = "MUNIWIN";
    m_fMagShift = loadedShift;
    m_bNoCompStrip = 0;
    m_dJDmin = 246400000;
    m_dJDmax = 0;
    m_dJDMaximum = m_dJDMinimum = m_dJDMaximumHel = m_dJDMinimumHel = 0;
    m_nFourierOrder = 3;
    m_nFourierMode = 0;
    // m_bCheckFiles is 1 only while adding.
    m_bCheckFiles = adding ? 1 : 0;
    m_bThreeColours = 0;
    // Times of a known and of an unknown base together have no single known base.
    m_nHJD = adding && m_nHJD < 0 ? -1 : header.hjd;
    if (header.hasAperture) m_nMuniwinComps = header.aperture;
    platform::copyText(m_szFilter, sizeof m_szFilter, header.filter);
    m_nRowsRead = first;
    // m_nPointsBeforeAdd marks where the points of this file begin; it is 0 for a fresh curve.
    m_nPointsBeforeAdd = first;
    StoreImportedPoints(*this, first, rows.points, m_nDataSet);
    m_nRowsRead = first + static_cast<int>(rows.points.size());
    m_nPoints = m_nRowsRead;
    m_bDiffMagnitudes = differential ? 1 : 0;
    // V-C rows carry no comparison flux, so flux 1 and its sum are zeroed. Only usable magnitudes
    // are shifted: with a loaded shift of 11.2, a row's 0.35 becomes 11.55.
    if (differential) {
        m_nComputeMode = 1;
        m_strStatusMark = "MUNIWIN diff-mag V=1 ";
        for (int p = first; p < m_nPoints; ++p) {
            m_dStarFlux[1][p] = 0;
            if (IsUsableMagnitude(m_fMag[p])) m_fMag[p] += loadedShift;
            if (IsUsableMagnitude(m_fStarMag[0][p])) m_fStarMag[0][p] += loadedShift;
        }
        m_dStarFluxSum[1] = 0;
        m_nStars = 2;
    } else {
        m_nComputeMode = 2;
        if (!adding || rows.stars > 0) m_nStars = std::max(rows.stars, 1);
        m_bCompValid = 1;
        m_strStatusMark = platform::format("MUNIWIN instr-mag VerglSterne=%i ", m_nStars - 1);
    }
    KeepShownComparisonStarWithin(*this);
    const std::string title = m_strMainTitle + " - " + m_strStatusMark + path;
    ShowWindowTitle(host(), m_pMainWnd, title);
    // This runs after m_nStars is final and the shown comparison star is kept within it.
    if (!differential) CalculateAddedMagnitudes(first);

    // Closing.
    if (!adding)
        for (int k = 1; k <= 5; ++k)
            platform::copyText(m_szStarNames[k], kStarNameSize,
                               k < m_nStars ? platform::format("VerglStern%i", k) : "-");
    // The star name comes from the file path and replaces the name of the curve before, even when
    // adding.
    const MuniwinStarName star = MuniwinStarNameOf(path);
    m_strStarName = star.name;
    if (star.unusual) host().messageBox("Hinweis:\nEmpfohlener Datei-Name:\n STB_Sternname_irgendwas.txt", star.name);
    m_strStarNamePart1 = star.part1;
    m_strStarNamePart2 = star.part2;
    // Names from index m_nStars to 24 become "-". For example, with 3 stars, entries 0..2 stay.
    for (int k = std::max(m_nStars, 0); k <= 24; ++k) platform::copyText(m_szStarNames[k], kStarNameSize, "-");
    ComputeImportRanges(*this, 0.1f, false);
    m_nPointsRead = CountPointsInRange(*this); // loaded points switched off stay out
    ComputeColumnStatistics();
    m_bThreeColours = 0;
    // The return value is not used here. An accepted star file is loaded through
    // OnSettingsLichtkurve.
    FindStarFile(m_strStarNamePart1, m_strStarNamePart2);
    invalidate();
    return true;
}

// Returns 1 for a star file taken from the search folder, 2 for one from a subfolder, and 0 when
// none is taken.
int CPeriodView::FindStarFile(const std::string& part1, const std::string& part2) {
    // The folder of the star file taken last, else the program folder.
    std::string folder = m_strProgramDir;
    // A stored path of 4 characters or fewer falls back to the program folder. An existing file
    // path gives its folder; anything else is used as a folder itself.
    if (m_strStarFileDir.size() > 4)
        folder = platform::fileExists(m_strStarFileDir) ? platform::folderOf(m_strStarFileDir)
                                                        : platform::joinPath(m_strStarFileDir, "");
    // Both parts must occur somewhere in the name, with case as written. An empty part is found in
    // every name.
    const auto matches = [&](const std::string& name) {
        return name.find(part1) != std::string::npos && name.find(part2) != std::string::npos;
    };
    const auto offer = [&](const std::string& text) {
        return host().messageBox(text, "star-Datei gefunden, laden?", platform::Buttons::YesNo) == platform::IDYES;
    };
    // Folders and files together in name order, as the folder lists them.
    std::vector<std::pair<std::string, bool>> entries;
    for (const std::string& name : platform::findFolders(folder)) entries.emplace_back(name, true);
    for (const std::string& name : platform::findFiles(folder, "*")) entries.emplace_back(name, false);
    // Pairs sort by name, then by flag, so for equal names the file (false) comes before the
    // folder (true).
    std::sort(entries.begin(), entries.end());
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            const std::string sub = platform::joinPath(folder, name);
            // Only one level of subfolders is searched, and there only *.star names.
            for (const std::string& file : platform::findFiles(sub, "*.star")) {
                if (!matches(file)) continue;
                // The first offer accepted ends the search; a No goes on to the next match.
                if (offer(sub + "-->" + file)) {
                    m_strStarFileDir = platform::joinPath(sub, file);
                    OnSettingsLichtkurve();
                    return 2;
                }
            }
        } else {
            // In the top folder, any ".star" inside the name passes unless the name starts with
            // it.
            const std::size_t star = name.find(".star");
            if (star == std::string::npos || star == 0 || !matches(name)) continue;
            if (offer(name)) {
                m_strStarFileDir = platform::joinPath(folder, name);
                OnSettingsLichtkurve();
                return 1;
            }
        }
    }
    // Nothing matched, or every offer was declined.
    return 0;
}

} // namespace orvane

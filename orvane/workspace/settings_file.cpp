// The settings file orvane22.ini in the program folder: every window reads it when it opens and writes back what
// it changed when it closes.

#include <cstring>

#include "orvane/files/settings_files.h"
#include "orvane/workspace/period_view.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace orvane {

using platform::copyText;

namespace {

// Folder values are read into buffers of 190 characters and written from buffers of 600.
constexpr std::size_t kFolderReadBuffer = 191;
constexpr std::size_t kFolderWriteBuffer = 600;

struct TextKey {
    const char* section;
    const char* key;
    char* value;
    std::size_t size;
};

} // namespace

std::string CPeriodView::SettingsFilePath() const { return GetProgramFolder() + "orvane22.ini"; }

void CPeriodView::ReadSettings() {
    const std::string file = SettingsFilePath();
    auto readFolder = [&](const char* key) {
        return platform::getProfileString(file, "Pfade", key, "", kFolderReadBuffer);
    };
    m_strDefaultDir = readFolder("default");
    m_strStarFileDir = readFolder("starDateiPfad");
    m_strOCDir = readFolder("O_C_Pfad");
    m_strGeosDir = readFolder("GEOS_Pfad");
    m_strBavTeams = platform::getProfileString(file, "Beobachter", "BAV_Teams", "", kFolderReadBuffer);

    const TextKey texts[] = {
        {"Beobachter", "Name", m_szObserverName, sizeof m_szObserverName},
        {"Beobachter", "Name2", m_szObserverName2, sizeof m_szObserverName2},
        {"Beobachter", "BAV_Kurzel", m_szBavCode, sizeof m_szBavCode},
        {"Beobachter", "BAV_Kurzel2", m_szBavCode2, sizeof m_szBavCode2},
        {"Beobachter", "Ort", m_szLocation, sizeof m_szLocation},
        {"Teleskop", "Teleskop", m_szTelescope, sizeof m_szTelescope},
        {"Teleskop", "Brennweite", m_szFocalLength, sizeof m_szFocalLength},
        {"Kamera", "Kamera", m_szCamera, sizeof m_szCamera},
        {"Kamera", "Filter", m_szFilter, sizeof m_szFilter},
        {"Kamera", "Chipsize", m_szChipSize, sizeof m_szChipSize},
        {"Kamera", "Pixelabstand", m_szPixelPitch, sizeof m_szPixelPitch},
        {"Kamera", "Belichtung", m_szExposure, sizeof m_szExposure},
        {"Kamera", "ISO", m_szISO, sizeof m_szISO},
        {"Kamera", "ChipTemp", m_szChipTemp, sizeof m_szChipTemp},
        {"Kamera", "Binning", m_szBinning, sizeof m_szBinning},
        {"Kamera", "Blende", m_szAperture, sizeof m_szAperture},
        {"Extrema", "Maximum", m_szExtremaMax, sizeof m_szExtremaMax},
        {"Extrema", "Minimum", m_szExtremaMin, sizeof m_szExtremaMin},
        {"InfoMode", "InfoMode", m_szInfoMode, sizeof m_szInfoMode},
        {"InfoMode", "JDmagSpalten", m_szJDmagSpalten, sizeof m_szJDmagSpalten},
    };
    for (const TextKey& t : texts)
        copyText(t.value, t.size, platform::getProfileString(file, t.section, t.key, "", t.size));
    // A settings file written after a star-file save may hold the star file's mark of an empty filter.
    copyText(m_szFilter, sizeof m_szFilter, WithoutEmptyFieldMark(m_szFilter));
    copyText(m_szOwnCamera, sizeof m_szOwnCamera, m_szCamera);
    copyText(m_szOwnTelescope, sizeof m_szOwnTelescope, m_szTelescope);
    copyText(m_szOwnFocalLength, sizeof m_szOwnFocalLength, m_szFocalLength);
    copyText(m_szOwnFilter, sizeof m_szOwnFilter, m_szFilter);
    copyText(m_szOwnChipSize, sizeof m_szOwnChipSize, m_szChipSize);
    copyText(m_szOwnPixelPitch, sizeof m_szOwnPixelPitch, m_szPixelPitch);
    copyText(m_szOwnExposure, sizeof m_szOwnExposure, m_szExposure);
    copyText(m_szOwnChipTemp, sizeof m_szOwnChipTemp, m_szChipTemp);
    copyText(m_szOwnBinning, sizeof m_szOwnBinning, m_szBinning);

    m_nExtremaMax = platform::atoiC(m_szExtremaMax);
    m_nExtremaMin = platform::atoiC(m_szExtremaMin);
    m_bFinderKinds = 0;
    m_nInfoMode = m_szInfoMode[0] == '\0' ? 1 : platform::atoiC(m_szInfoMode);
    m_settingsAsRead = SettingsEntries();
}

std::vector<platform::ProfileEntry> CPeriodView::SettingsEntries() const {
    // Only the folder of the star-file path is kept.
    std::string starFolder;
    if (std::size_t slash = m_strStarFileDir.find_last_of("/\\"); slash != std::string::npos)
        starFolder = m_strStarFileDir.substr(0, slash + 1);
    auto folderText = [](const std::string& folder) { return folder.substr(0, kFolderWriteBuffer - 1); };

    std::vector<platform::ProfileEntry> entries;
    // A value is one line of the file: a line break in it (a folder name may hold one) would start keys of its
    // own, so only its first line is stored.
    auto add = [&](const char* section, const char* key, const std::string& value) {
        entries.push_back({section, key, value.substr(0, value.find_first_of("\r\n"))});
    };
    add("Pfade", "default", folderText(m_strDefaultDir));
    add("Pfade", "starDateiPfad", folderText(starFolder));
    add("Pfade", "O_C_Pfad", folderText(m_strOCDir));
    add("Pfade", "GEOS_Pfad", folderText(m_strGeosDir));
    add("Beobachter", "BAV_Teams", m_strBavTeams.substr(0, kFolderReadBuffer - 1));
    const std::pair<const char*, const char*> keys[] = {
        {"Beobachter", "Name"}, {"Beobachter", "Name2"},  {"Beobachter", "BAV_Kurzel"}, {"Beobachter", "BAV_Kurzel2"},
        {"Beobachter", "Ort"},  {"Teleskop", "Teleskop"}, {"Teleskop", "Brennweite"},   {"Kamera", "Kamera"},
        {"Kamera", "Filter"},   {"Kamera", "Chipsize"},   {"Kamera", "Pixelabstand"},   {"Kamera", "Belichtung"},
        {"Kamera", "ISO"},      {"Kamera", "ChipTemp"},   {"Kamera", "Binning"},        {"Kamera", "Blende"},
    };
    // The instrument is the observer's own: a data file's telescope, camera and details belong to its curve only.
    const char* values[] = {m_szObserverName, m_szObserverName2, m_szBavCode,        m_szBavCode2,
                            m_szLocation,     m_szOwnTelescope,  m_szOwnFocalLength, m_szOwnCamera,
                            m_szOwnFilter,    m_szOwnChipSize,   m_szOwnPixelPitch,  m_szOwnExposure,
                            m_szISO,          m_szOwnChipTemp,   m_szOwnBinning,     m_szAperture};
    for (std::size_t i = 0; i < std::size(keys); ++i) add(keys[i].first, keys[i].second, values[i]);
    add("Extrema", "Maximum", platform::format("%i", SettingsExtremaMax()));
    add("Extrema", "Minimum", platform::format("%i", SettingsExtremaMin()));
    add("InfoMode", "InfoMode", platform::format("%i", m_nInfoMode));
    add("InfoMode", "JDmagSpalten", m_szJDmagSpalten);
    return entries;
}

// Several windows, and several orvane programs, share the one file. Each writes back only the keys it changed
// since it read them (and keys the file lacks), in one whole-file write, so that a window closed later does not
// put its old copy of the observer back over what another one stored meanwhile.
void CPeriodView::WriteSettings() {
    const std::string file = SettingsFilePath();
    copyText(m_szExtremaMax, sizeof m_szExtremaMax, platform::format("%i", SettingsExtremaMax()));
    copyText(m_szExtremaMin, sizeof m_szExtremaMin, platform::format("%i", SettingsExtremaMin()));
    copyText(m_szInfoMode, sizeof m_szInfoMode, platform::format("%i", m_nInfoMode));

    const std::string missing = "\x01"; // no stored value can be this: the profile calls trim control characters
    std::vector<platform::ProfileEntry> changed;
    const std::vector<platform::ProfileEntry> entries = SettingsEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::ProfileEntry& entry = entries[i];
        const bool unchanged = i < m_settingsAsRead.size() && m_settingsAsRead[i].value == entry.value;
        if (unchanged && platform::getProfileString(file, entry.section, entry.key, missing, 2) != missing) continue;
        changed.push_back(entry);
    }
    if (changed.empty() || platform::writeProfileStrings(file, changed)) return;
    host().messageBox("Beim Speichern der Einstellungsdatei orvane22.ini ist mindestens ein Fehler aufgetreten.",
                      "Problem");
}

} // namespace orvane

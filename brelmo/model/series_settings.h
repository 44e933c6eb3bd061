#pragma once

// The settings of a picture series: what the series settings file holds (radii, search widths, the ring
// sides, the keywords of its first line, the variable's sky position, check star and chart) and what the
// series dialog adds (result file, continue and list modes, the extra steps of a capture). The settings file
// is read into it, the dialog edits it and the writer saves it; the window derives from it.

#include <cstdint>
#include <string>

namespace brelmo {

struct SeriesSettings {
    std::int32_t m_nR;         // aperture radius
    std::int32_t m_nU;         // outer radius of the background ring
    std::int32_t m_nS;         // base search width of the re-centring
    std::int32_t m_nRpos;      // position radius
    std::int32_t m_nAlignDist; // box half-width of the re-centring of one selected star
    std::int32_t m_anSides[4]; // background ring sides N, S, O, W
    std::int32_t m_nRSettings; // R and U after a change in the per-picture dialog: the next read takes
    std::int32_t m_nUSettings; // them once instead of the file's values

    // Keywords of the file's first line.
    std::int32_t m_bSeriesInfoMode;
    std::int32_t m_bSeriesDetail;
    std::int32_t m_bWideSearch;
    std::int32_t m_nNoConfirm; // 1 no per-picture question; -1 and -2 while the capture runs: ask why
    std::int32_t m_bUsePos;
    std::int32_t m_bSavePos;
    std::int32_t m_bVarInCentre;

    char m_szCheckStar[100];
    std::int32_t m_nRaHours;
    float m_fRaMinutes;
    float m_fDecDegrees;
    char m_szChart[90];
    std::int32_t m_nStarLines;   // valid Star lines read
    std::string m_strColourLine; // the file's "Farbindex" line, written back on save

    // Set by the series dialog.
    std::int32_t m_bNewResultFile;
    std::int32_t m_bContinue;
    std::int32_t m_bListMode;
    std::int32_t m_bListSubfolders;
    std::int32_t m_nColourIndexMode; // hot-pixel removal after every load
    std::int32_t m_nMeasureFlag;     // "Kill anomaly"
    std::int32_t m_nSeriesCount;     // stars added automatically
    std::int32_t m_bWriteStarList;

    char m_szSettingsFile[400];
    std::string m_strListFile;
};

} // namespace brelmo

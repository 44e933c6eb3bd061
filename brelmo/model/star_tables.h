#pragma once

// The star tables of a picture window: the found-star table of 10,000 entries, the master list, the
// selected-star records and the result record of the measuring routines. The picture view derives from this
// plain block of arrays, so that the tables are members of the view, zero-filled with it, and the
// operations on them can be tested without a window.

#include <cstdint>
#include <vector>

#include "brelmo/measure/arcus.h"
#include "brelmo/measure/ring_profile.h"
#include "brelmo/measure/star_search.h"

namespace brelmo {

constexpr int kMaxSelStars = 1000;
constexpr int kMaxPictures = 1000;

// One selected star (variable, check or comparison star), its saved copy, or the result of a measurement.
struct SelStarRecord {
    std::int32_t x;
    std::int32_t y;
    std::int32_t bAssigned;
    float fPeak;
    float fSum, fSumR, fSumG;
    float fBack, fBackR, fBackG;
    float fBackScaled, fBackScaledR, fBackScaledG;
    float fNet, fNetR, fNetG, fNetB;
    float fMag1, fMag2, fMag3;
    float fColourIndex;
    char szName[40];
    std::int32_t nPixels;
    std::int32_t nBackPixels;
    std::int32_t nProblems;
};

// The brightness-calibration marks A to E (star index, x, y each) and the variable star's position.
struct CalibMarks {
    std::int32_t slot[5][3];
    std::int32_t variableX;
    std::int32_t variableY;
};

struct StarTables {
    using arcus = brelmo::arcus;
    static constexpr int kStars = brelmo::kMaxStars;

    // Counters and the position reference.
    std::int32_t m_nStars;
    std::int32_t m_nMasterStars;
    double m_dPixelScale;
    std::int32_t m_nP1Star;
    std::int32_t m_nP2Star;
    std::int32_t m_nSelStars;
    std::int32_t m_nPicture; // -1 while no master picture is defined

    // Found-star table.
    std::int32_t m_anStarX[kStars];
    std::int32_t m_anStarY[kStars];
    std::int32_t m_anMasterX[kStars];
    std::int32_t m_anMasterY[kStars];
    std::int32_t m_anSelMasterX[kMaxSelStars];
    std::int32_t m_anSelMasterY[kMaxSelStars];
    std::int32_t m_anMatchX[kMaxSelStars];
    std::int32_t m_anMatchY[kMaxSelStars];
    std::int32_t m_anSelX[kMaxSelStars];
    std::int32_t m_anSelY[kMaxSelStars];
    std::int32_t m_anStarFlux[kStars];
    std::int32_t m_anMasterFlux[kStars];
    std::int32_t m_anSelId[kStars];
    std::int32_t m_anSelStarMatch[kMaxSelStars];
    std::int32_t m_anRingFluxStop[kStars];
    std::int32_t m_anRingFlux[kStars];
    std::int32_t m_anStarLevel[kStars];
    std::int32_t m_anStarRadius[kStars];
    std::int32_t m_anBorderFlux[kStars];
    std::int32_t m_anFluxMatrix[kStars][kMaxPictures];
    std::int32_t m_anIndexMatrix[kStars][kMaxPictures];
    std::int32_t m_anRingIndex[brelmo::kRingBox][brelmo::kRingBox];
    std::uint8_t m_abStarShape[3][kStars];
    float m_afStarColour[kStars];
    std::int32_t m_anStarPeak[kStars];
    std::int32_t m_anEdgeMax[kStars];
    std::int32_t m_anEdgeMin[kStars];
    std::int32_t m_anStarExtent[4][kStars]; // left, right, down, up
    std::int32_t m_anComponent[3][kStars];
    SelStarRecord m_aSelStars[kMaxSelStars];
    SelStarRecord m_aSelStarsSaved[kMaxSelStars];
    SelStarRecord m_measure;
    std::int32_t m_anRingSum[brelmo::kRings][kStars];
    std::int32_t m_anRingCount[brelmo::kRings + 1];
    arcus m_aarcStarRa[kStars];
    arcus m_aarcStarDec[kStars];
    arcus m_aarcStarRa2[kStars];
    arcus m_aarcStarDec2[kStars];
    float m_afStarCatMag[kStars];
    float m_afStarMag[kStars];
    float m_afRingBackground[kStars];
    std::int32_t m_anRingLabels[brelmo::kRingBox][brelmo::kRingBox];
    std::int32_t m_anPsf[brelmo::kRingBox][brelmo::kRingBox];
    std::int32_t m_nPsfCentre;
    std::int32_t m_nPsfRadius;
    std::int32_t m_nPsfStars; // PSF stars averaged into the kernel
    std::uint8_t m_abStarFlags[kStars];

    // Calibration marks of the star dialog and their magnitudes.
    CalibMarks m_aCalibMarks;
    float m_afCalibMag[5];
    // A search has run; the search state of the picture.
    std::int32_t m_bStarsSearched;
    std::int32_t m_nSearchState;

    // Entries 0 .. 9,998 of the per-star columns to their empty values (the last entry keeps its value).
    void ResetStarColumns();
    void ClearSavedSelStars(int count);
    void SaveSelStars(int count);
    void RestoreSelStars(int count);
    // Moves every per-star value of entries 0 .. order.size()-1 into the given order (entry k takes the old
    // entry order[k]), so that nothing of a star stays behind when a sort moves it.
    void MoveStars(const std::vector<int>& order);
};

} // namespace brelmo

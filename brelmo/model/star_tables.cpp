/*
 * Clears, saves, restores and reorders the per-star and selected-star tables. SaveSelStars copies
 * x, y and net flux of the first count selected stars into the saved records. RestoreSelStars
 * copies them back, and ClearSavedSelStars zeroes them; all three are capped at kMaxSelStars.
 * MoveStars applies one order to each per-star column in turn.
 */
#include "brelmo/model/star_tables.h"

#include <algorithm>

namespace brelmo {

void StarTables::ResetStarColumns() {
    for (int i = 0; i < kStars - 1; ++i) {
        for (int q = 0; q < brelmo::kRings; ++q) m_anRingSum[q][i] = 0;
        m_abStarFlags[i] = 0;
        m_anRingFlux[i] = 0;
        m_anRingFluxStop[i] = 0;
        m_anStarX[i] = 0;
        m_anStarY[i] = 0;
        m_aarcStarRa[i].m_dAngle = 0;
        m_aarcStarDec[i].m_dAngle = 0;
        m_aarcStarRa2[i].m_dAngle = 0;
        m_aarcStarDec2[i].m_dAngle = 0;
        m_anStarFlux[i] = 0;
        m_anBorderFlux[i] = 0;
        m_anStarPeak[i] = 0;
        m_anEdgeMax[i] = 0;
        for (int k = 0; k < 3; ++k) {
            m_abStarShape[k][i] = 0;
            m_anComponent[k][i] = 0;
        }
        for (int k = 0; k < 4; ++k) m_anStarExtent[k][i] = 0;
        // Empty is not zero for every column: radius -1, magnitudes 100 and edge minimum 255.
        // Level, colour, selection id and ring background are not reset here.
        m_anStarRadius[i] = -1;
        m_afStarCatMag[i] = 100.0f;
        m_afStarMag[i] = 100.0f;
        m_anEdgeMin[i] = 255;
    }
}

void StarTables::ClearSavedSelStars(int count) {
    // A zero or negative count clears nothing.
    for (int k = 0; k < std::min(count, kMaxSelStars); ++k) {
        m_aSelStarsSaved[k].x = 0;
        m_aSelStarsSaved[k].y = 0;
        m_aSelStarsSaved[k].fNet = 0;
    }
}

void StarTables::SaveSelStars(int count) {
    for (int k = 0; k < std::min(count, kMaxSelStars); ++k) {
        // Only position and net flux are kept; the other fields of the saved records stay as they
        // were.
        m_aSelStarsSaved[k].x = m_aSelStars[k].x;
        m_aSelStarsSaved[k].y = m_aSelStars[k].y;
        m_aSelStarsSaved[k].fNet = m_aSelStars[k].fNet;
    }
}

void StarTables::RestoreSelStars(int count) {
    // A cleared save has net flux 0, so restoring after ClearSavedSelStars leaves the current
    // records unchanged; a NaN fails the test too.
    if (!(m_aSelStarsSaved[0].fNet > 0)) return;
    for (int k = 0; k < std::min(count, kMaxSelStars); ++k) {
        m_aSelStars[k].x = m_aSelStarsSaved[k].x;
        m_aSelStars[k].y = m_aSelStarsSaved[k].y;
        m_aSelStars[k].fNet = m_aSelStarsSaved[k].fNet;
    }
}

void StarTables::MoveStars(const std::vector<int>& order) {
    using brelmo::applyOrder;
    // The master, match, flux-matrix and index-matrix tables are not moved and keep their old
    // order.
    applyOrder(m_anStarX, order);
    applyOrder(m_anStarY, order);
    applyOrder(m_anStarFlux, order);
    applyOrder(m_anSelId, order);
    applyOrder(m_anRingFluxStop, order);
    applyOrder(m_anRingFlux, order);
    applyOrder(m_anStarLevel, order);
    applyOrder(m_anStarRadius, order);
    applyOrder(m_anBorderFlux, order);
    // Each row of the shape, extent, component and ring-sum tables is a separate per-star column.
    for (auto& column : m_abStarShape) applyOrder(column, order);
    applyOrder(m_afStarColour, order);
    applyOrder(m_anStarPeak, order);
    applyOrder(m_anEdgeMax, order);
    applyOrder(m_anEdgeMin, order);
    for (auto& column : m_anStarExtent) applyOrder(column, order);
    for (auto& column : m_anComponent) applyOrder(column, order);
    for (auto& column : m_anRingSum) applyOrder(column, order);
    applyOrder(m_aarcStarRa, order);
    applyOrder(m_aarcStarDec, order);
    applyOrder(m_aarcStarRa2, order);
    applyOrder(m_aarcStarDec2, order);
    applyOrder(m_afStarCatMag, order);
    applyOrder(m_afStarMag, order);
    applyOrder(m_afRingBackground, order);
    applyOrder(m_abStarFlags, order);
}

} // namespace brelmo

#include "orvane/model/light_curve_model.h"

namespace orvane {

void LightCurveModel::ClearZoomHistory() {
    if (m_bCutOutMode == 1) m_bCursorLine = 0; // the line of a cut-out waiting for its second click goes with it
    m_nZoomLevel = 0;
    m_bCutOutMode = 0;
    m_dSelJDFrom = m_dSelJDTo = 0;
}

} // namespace orvane

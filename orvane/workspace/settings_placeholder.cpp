// Stand-in until the light-curve settings dialog is built: taking a star file records its path only.

#include "orvane/workspace/period_view.h"

namespace orvane {

void CPeriodView::OnSettingsLichtkurve() {}

} // namespace orvane

// Placeholder until the result-file reader is built.
#include "orvane/workspace/period_view.h"

void CPeriodView::ReadResultFile() {}

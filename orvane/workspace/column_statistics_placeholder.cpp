// Stand-in until the view modes and their statistics are built: the readers that call it leave the column
// statistics as they are.

#include "orvane/workspace/period_view.h"

void CPeriodView::ComputeColumnStatistics() {}

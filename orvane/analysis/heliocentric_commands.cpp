// Placeholder until the heliocentric commands are built.
#include "orvane/workspace/period_view.h"

void CPeriodView::ComputeJDmaximumhel() {}
void CPeriodView::ComputeJDminimumhel() {}
void CPeriodView::OnAllJDToJDhel() {}
void CPeriodView::OnAllDataJDgeoToJDhel() { OnAllJDToJDhel(); }

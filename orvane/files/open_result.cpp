// Placeholder until the result-file openers are built.
#include "orvane/workspace/period_view.h"

void CPeriodView::OnOpenResult() {}
void CPeriodView::OnOpenResultAdd() {}
void CPeriodView::OnRenew() {}
void CPeriodView::OnOpenResultFile() {}

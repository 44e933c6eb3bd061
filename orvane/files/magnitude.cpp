// Placeholder until the magnitude calculation is built.
#include "orvane/workspace/period_view.h"

void CPeriodView::OnMagCalculation() {}
int CPeriodView::OnSommerzeit(int) { return 0; }
int DayOfWeek(int, int, int) { return 0; }

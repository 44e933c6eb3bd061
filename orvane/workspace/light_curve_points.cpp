// The graphics of the light-curve layer: points of one or three channels, colour indices, the running mean,
// the comparison-star strip with the transparency curve, the file legend, the star-position map and the
// markers of a timed extremum.

#include "orvane/workspace/period_view.h"

void CPeriodView::DrawStarPositionMap(platform::Canvas&, const DrawingKit&) {}

void CPeriodView::DrawExtremumMarker(platform::Canvas&, const DrawingKit&, bool) {}

void CPeriodView::DrawMeanColourIndices(platform::Canvas&, const DrawingKit&) {}

void CPeriodView::DrawLightCurvePoints(platform::Canvas&, const DrawingKit&) {}

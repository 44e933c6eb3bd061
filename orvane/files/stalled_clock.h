#pragma once

// Pictures of a camera whose clock stalled carry the time of one picture again and again. Spreading them gives each
// point the time one picture step after the one before, in its JD and in its picture date alike, so that every later
// calculation from the dates gives the spread times again.

namespace orvane {

struct LightCurveModel;
struct DateTimeRecord;

// The date and clock time the given number of seconds later (or earlier, when negative).
DateTimeRecord DateAfterSeconds(const DateTimeRecord& date, long long seconds);

// Points first + 2 .. end - 1 get the JD of the point before plus the step between points first and first + 1, and
// the date of point first + 1 plus as many whole steps; the step in the dates is taken in whole seconds.
void SpreadStalledTimes(LightCurveModel& v, int first, int end);

} // namespace orvane

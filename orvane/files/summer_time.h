#pragma once

// The summer-time rule of the clock times of result files.

namespace orvane {

// Summer time by the European rule in whole days: from the last Sunday of March through the day before the last
// Sunday of October. Months outside 1 .. 12 are winter time.
bool IsSummerTime(int year, int month, int day);

// Day of the week, 0 = Sunday .. 6 = Saturday; -1 for a month outside 1 .. 12.
int DayOfWeek(int year, int month, int day);

} // namespace orvane

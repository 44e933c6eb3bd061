#include "orvane/files/summer_time.h"

namespace orvane {

bool IsSummerTime(int year, int month, int day) {
    if (month == 3) return day >= 31 - DayOfWeek(year, 3, 31);       // from the last Sunday of March
    if (month == 10) return day <= 31 - DayOfWeek(year, 10, 31) - 1; // to the day before the last Sunday
    return month >= 4 && month <= 9;
}

int DayOfWeek(int year, int month, int day) {
    static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return -1;
    // Wide arithmetic: a garbled year of a data row may lie anywhere in the int range.
    long long y = year;
    if (month < 3) --y;
    const long long sum = y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + day;
    return static_cast<int>((sum % 7 + 7) % 7);
}

} // namespace orvane

/*
 * Turns calendar dates into a flat count of days since 1970-01-01 and back, so that
 * DateAfterSeconds can add seconds as plain arithmetic and split the sum into a date and a time
 * again. SpreadStalledTimes uses it to rebuild the dates of a run of points from the step between
 * the run's first two points. It writes the model's JD and date arrays in place.
 */
#include "orvane/files/stalled_clock.h"

#include <cmath>

#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long DaysOfDate(long long y, long long m, long long d) {
    // Counts the year from March, so January and February belong to the year before and a leap day
    // falls at the end of that year. Worked case: 1970-01-01 gives y 1969, dayOfYear 306, dayOfEra
    // 135080, era 4, and 4·146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void DateOfDays(long long days, int& year, int& month, int& day) {
    // Moves the count to start at 0000-03-01, the origin of the eras used below, so each era is
    // exactly 146097 days.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

} // namespace

DateTimeRecord DateAfterSeconds(const DateTimeRecord& date, long long seconds) {
    long long total = DaysOfDate(date.year, date.month, date.day) * 86400 + date.hour * 3600LL + date.minute * 60LL +
                      date.second + seconds;
    // Integer division truncates toward zero, so a negative rest is moved into the day before. For
    // total = −1: days 0 and rest −1 become days −1 and rest 86399, which is 1969-12-31 23:59:59.
    long long days = total / 86400;
    long long rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTimeRecord later{};
    DateOfDays(days, later.year, later.month, later.day);
    later.hour = static_cast<int>(rest / 3600);
    later.minute = static_cast<int>(rest / 60 % 60);
    later.second = static_cast<int>(rest % 60);
    return later;
}

void SpreadStalledTimes(LightCurveModel& v, int first, int end) {
    // At least three points are needed: the first two give the step, and only the points after
    // them change.
    if (first < 0 || end > kMaxPoints || end - first < 3) return;
    const double step = v.m_dJD[first + 1] - v.m_dJD[first];
    // The date step is rounded to whole seconds, e.g. 0.001 d = 86.4 s gives 86 s, while the JDs
    // keep the exact step.
    const long long stepSeconds = std::llround(step * 86400.0);
    const DateTimeRecord base = v.m_date[first + 1];
    for (int i = first + 2; i < end; ++i) {
        v.m_dJD[i] = v.m_dJD[i - 1] + step;
        // Each date is the date of point first + 1 plus (i − first − 1) steps: one step for first
        // + 2, two for first + 3. Dates are rewritten only when that base date has a year above 0.
        if (base.year > 0) v.m_date[i] = DateAfterSeconds(base, stepSeconds * (i - first - 1));
    }
}

} // namespace orvane

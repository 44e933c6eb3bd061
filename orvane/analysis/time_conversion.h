#pragma once

namespace orvane {

// Calendar date and clock time to Julian Date (Gregorian calendar only).
// Returns -1.0 for a year before 1583. The day fraction and its sum with the
// day number are kept in single precision, as the stored times always were.
double DateToJD(int year, int month, int day, int hour, int minute, int second);

// Heliocentric light-time correction in days, to be added to a geocentric JD.
// jd0 is the JD minus 2400000; raDeg and deDeg are the star's J2000.0 right
// ascension and declination in degrees.
double HeliocentricCorrection(double jd0, double raDeg, double deDeg);

} // namespace orvane

#pragma once

// Lines of survey files for tests and benchmarks.

#include <string>

#include "platform/text.h"

namespace testing_support {

// One MACHO measurement line with all 25 fields: the fields the reader uses, the others zero.
inline std::string MachoText(int field, int tile, int star, double mjd, double r, double b, double rError = 0.05,
                             int exposure = 150, double airmass = 1.0) {
    return platform::format(";%d;%d;%d;%.5f;0;x;%d;%.3f;%.3f;%.3f;0;0;0;0;0;0;0;0;0;0;0.0;0;0;%.3f;0.050;", field, tile,
                            star, mjd, exposure, airmass, r, rError, b);
}

// An ASAS-3 download of two data sets: the second repeats a frame of the first; rows out of time order, a
// frame "not measured" (29.999) and every grade.
inline std::string Asas3Text() {
    return "# The All Sky Automated Survey Data\r\n"
           "#dataset= 1\r\n"
           "#cra=  123.45000\r\n"
           "#cdec=    1.70000\r\n"
           "#ra=   123.45000  08:13:48.0\r\n"
           "#dec=    1.70000  +01:42:00\r\n"
           "#  HJD      MAG_2  MAG_0  MER_2  MER_0 GRADE FRAME\r\n"
           " 2623.5  10.900 10.910  0.030  0.031  B  3\r\n"
           " 2621.5  10.950 10.960  0.030  0.031  A  1\r\n"
           " 2622.5  29.999 29.999 99.999 99.999  D  2\r\n"
           " 2624.5  11.100 11.110  0.030  0.031  C  4\r\n"
           "#dataset= 2\r\n"
           "#ra=   123.45750  08:13:49.8\r\n"
           "#dec=    1.72333  +01:43:24\r\n"
           " 2621.5  10.950 10.960  0.030  0.031  A  1\r\n"
           " 2625.5  11.200 11.210  0.030  0.031  D  5\r\n"
           " 2455620.5  10.800 10.810  0.030  0.031  A  0\r\n";
}

} // namespace testing_support

#pragma once

// Lines of survey files for tests and benchmarks.

#include <string>

#include "platform/text.h"

namespace testing_support {

// One MACHO measurement line with all 25 fields: the fields the reader uses, the others zero.
inline std::string MachoText(int field, int tile, int star, double mjd, double r, double b, double rError = 0.05,
                             int exposure = 150, double airmass = 1.0) {
    return platform::format(";%d;%d;%d;%.5f;0;x;%d;%.3f;%.3f;%.3f;0;0;0;0;0;0;0;0;0;0;0.0;0;0;%.3f;0.050;", field,
                            tile, star, mjd, exposure, airmass, r, rError, b);
}

}  // namespace testing_support

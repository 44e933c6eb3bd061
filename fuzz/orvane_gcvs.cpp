// GCVS_iii.sdx look-ups on arbitrary bytes: by name, by coordinates, and the interactive line split.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/catalogue_lookup.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The name look-up for V1143 in CYG: any type found is shorter than 20 characters, and any
    // period found is positive.
    const GcvsNameMatch byName = FindGcvsByName(text, "CYG", "V1143");
    Require(byName.type.size() < 20 && (!byName.period || *byName.period > 0));
    // Two tolerances times two targets give four coordinate searches; a search with no match must
    // report "no GCVS".
    for (double tolerance : {0.002, 0.006})
        for (SkyPosition target : {SkyPosition{19.5785, 38.577}, SkyPosition{23.999, -0.5}}) {
            const GcvsCoordinateMatch match = FindGcvsByCoordinates(text, target, tolerance);
            Require(match.count >= 0 && (match.count > 0 || match.starName == "no GCVS"));
        }
    LineCursor lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (const std::optional<SkyPosition> at = GcvsLinePosition(line))
            Require(std::isfinite(at->raHours) && std::isfinite(at->deDegrees));
        // The name test here uses "V1143 " with a trailing space, unlike the look-up above.
        if (IsGcvsNameLine(line, "CYG", "V1143 ")) {
            const std::vector<std::string> fields = SplitGcvsFields(line);
            // A split name line must always give twelve fields of at most 30 characters each.
            Require(fields.size() == 12);
            for (const std::string& field : fields) Require(field.size() <= 30);
            // The third field is put through the position parse so that the fuzzer exercises it;
            // its result is not checked.
            GcvsFieldPosition(fields[2]);
        }
        // Any value the sexagesimal parser takes from any line must be finite.
        if (const std::optional<double> value = ParseSexagesimal(line)) Require(std::isfinite(*value));
    }
    return 0;
}

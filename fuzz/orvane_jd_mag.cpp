// The JD-magnitude parser on arbitrary bytes: with the stored choice of columns and with a column dialog that
// answers with the first line of the input itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/jd_mag_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string firstLine(text.substr(0, std::min(text.find('\n'), std::size_t{80})));
    for (bool ask : {false, true}) {
        JDMagOptions options;
        options.room = 64;
        options.previousJD = 2459000.5;
        if (ask)
            options.askColumns = [&](const std::string&, int, const JDMagColumns&) {
                JDMagColumnAnswer answer;
                answer.ok = true;
                answer.value = firstLine;
                return answer;
            };
        ReaderDialogue dialogue;
        const JDMagParse parse = ParseJDMag(text, options, dialogue);
        fuzz_import::RequireSoundPoints(parse.points, options.room);
        const std::string& digits = parse.columns.digits;
        Require(digits.size() >= 2 && digits.size() <= 7);
        for (char c : digits) Require(c >= '0' && c <= '0' + kJDMagMaxColumn);
        for (const ImportedPoint& p : parse.points) Require(p.jd > 11000 && p.jd <= 2500000 && p.mag[0] < 25);
    }
    return 0;
}

// The AAVSO Extended parser on arbitrary bytes: as the first file of a window and appended just below the
// window's capacity. The same bytes as the file an averaged report is appended to: what goes before the rows is
// nothing or the two parameter lines.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/aavso_export.h"
#include "orvane/files/aavso_file.h"
#include "platform/text.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int firstRow : {0, 60}) {
        AavsoExtendedOptions options;
        options.firstRow = firstRow;
        options.capacity = 64;
        ReaderDialogue dialogue;
        const AavsoExtendedParse parse = ParseAavsoExtended(text, options, dialogue);
        fuzz_import::RequireSoundPoints(parse.points, options.capacity - firstRow);
        Require(!parse.refused || parse.points.empty());
        for (const ImportedPoint& p : parse.points) Require(p.jd >= 100 && p.jd <= 2500000);
    }
    static auto model = testing_support::NewLightCurveModel();
    platform::copyText(model->m_szBavCode, sizeof model->m_szBavCode, "ABC");
    for (int hjd : {0, 1}) {
        model->m_nHJD = hjd;
        const std::string lines = AavsoAppendedParameters(std::string(text), *model);
        const std::string date = hjd == 1 ? "\n#DATE=HJD" : "\n#DATE=JD";
        Require(lines.empty() || lines == "\n#OBSCODE=ABC" || lines == date || lines == "\n#OBSCODE=ABC" + date);
    }
    return 0;
}

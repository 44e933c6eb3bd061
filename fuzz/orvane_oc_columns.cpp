// The O-C column and MiniMax parser on arbitrary bytes, with Yes and with No to its question, and the take of
// what it read into a model.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/oc_files.h"
#include "tests/support/light_curve_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto model = testing_support::NewLightCurveModel();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int answer : {platform::IDYES, platform::IDNO}) {
        orvane::ReaderDialogue dialogue(
            [answer](const std::string&, const std::string&, platform::Buttons, int) { return answer; });
        const orvane::OCColumnParse parse = orvane::ParseOCColumnFile(text, dialogue, 64);
        Require(parse.times.size() <= 64);
        for (double t : parse.times) Require(std::isfinite(t) && t > 1000);
        if (orvane::TakeOCColumnTimes(*model, parse)) {
            Require(model->m_nOCCount <= static_cast<int>(parse.times.size()));
            for (int i = 0; i < model->m_nOCCount; ++i) Require(std::isfinite(model->m_dOCJD[i]));
            for (int i = 1; i < model->m_nOCCount; ++i) Require(model->m_dOCJD[i - 1] <= model->m_dOCJD[i]);
        }
    }
    return 0;
}

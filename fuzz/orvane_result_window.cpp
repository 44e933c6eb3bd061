// A result file opened as a user opens it: named on orvane's command line and read by the File menu's
// "open result.txt" into the light-curve window, magnitude calculation included. Every question the read asks
// is answered with its default. Like a user opening file after file, the inputs share one started orvane (a
// fresh window costs a tenth of a second under AddressSanitizer), which is started anew every few hundred
// inputs; the host forgets its records after each input, so that memory stays flat and the leak check quiet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvane/files/result_file.h"
#include "orvane/workspace/period_view.h"
#include "tests/support/orvane_window.h"

namespace {

constexpr int kOpenResult = 32796;  // File, "open result.txt"
constexpr int kInputsPerStart = 256;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<testing_support::OrvaneWindow> orvane;
    static int inputs = 0;
    if (inputs++ % kInputsPerStart == 0) {
        orvane.reset();
        orvane = std::make_unique<testing_support::OrvaneWindow>("", true);
        Require(orvane->app.activeView() != nullptr);
    }
    const std::string path =
        orvane->folder.write("Result_fuzz.txt", std::string(reinterpret_cast<const char*>(data), size));
    g_strCmdLine = " " + path + " ";
    Require(orvane->app.routeCommand(kOpenResult));

    const CPeriodView& v = orvane->view();
    Require(v.m_nPoints >= 0 && v.m_nPoints <= kMaxPoints && v.m_nRowsRead == v.m_nPoints);
    Require(v.m_nStars >= 0 && v.m_nStars <= kMaxResultStars);
    Require(v.m_nDataSet == 0 || v.m_nDataSet == 1);  // 0: refused, the window as it was
    orvane->host.clearRecords();
    return 0;
}

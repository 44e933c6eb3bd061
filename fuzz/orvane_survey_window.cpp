// Survey files opened as a user opens them: chosen in the file dialog of a DataMining command and read into
// the light-curve window; a MACHO file is then stepped through star by star and to the next variable. The first
// byte picks the command, the rest is the file. Every question is answered with its default. The inputs share
// one started orvane, started anew every few hundred inputs; the host forgets its records after each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/require.h"
#include "fuzz/shared_window.h"
#include "orvane/app/command_ids.h"
#include "orvane/workspace/period_view.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

namespace {

constexpr int kReaders[] = {kOpenAsas2023, kOpenCss,   kOpenSwasp, kOpenKepler, kOpenLinear, kOpenNsvs,
                            kOpenKwsV,     kOpenKwsIc, kOpenOgle,  kOpenTarot,  kOpenMacho};

std::unique_ptr<testing_support::OrvaneWindow> StartOrvane() {
    auto orvane = std::make_unique<testing_support::OrvaneWindow>("", true);
    Require(orvane->app.activeView() != nullptr);
    return orvane;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedWindow<testing_support::OrvaneWindow> shared(StartOrvane);
    if (size == 0) return 0;
    testing_support::OrvaneWindow& orvane = shared.next();
    const int command = kReaders[data[0] % std::size(kReaders)];
    const std::string path =
        orvane.folder.write("CYG_V1143.dat", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    orvane.host.answerFileDialog({path});
    Require(orvane.app.routeCommand(command));
    if (command == kOpenMacho) {
        for (int step = 0; step < 3; ++step) Require(orvane.app.routeCommand(kMachoNextStar));
        Require(orvane.app.routeCommand(kMachoNextVar));
        Require(orvane.app.routeCommand(kAsasBreak));
        Require(orvane.view().m_fpData == nullptr);
    }

    const CPeriodView& v = orvane.view();
    Require(v.m_nPoints >= 0 && v.m_nPoints <= kMaxPoints && v.m_nRowsRead == v.m_nPoints);
    Require(v.m_nDataSet == 0 || v.m_nDataSet == 1);
    Require(v.m_nPoints == 0 || v.m_nComputeMode == 1);
    Require(v.m_nPoints == 0 || v.m_dJDmin <= v.m_dJDmax);
    orvane.host.clearRecords();
    return 0;
}

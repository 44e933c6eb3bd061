// Result files opened as a user opens them: the input is named on orvane's command line and read by the File
// menu's "open result.txt" into the light-curve window, magnitude calculation included. When that gave points,
// a second file is added with "open result.txt ADD", chosen in the file dialog: the bytes behind the input's
// first form feed, or the same file again when there is none. Every question is answered with its default.
// Like a user opening file after file, the inputs share one started orvane (a fresh window costs a tenth of a
// second under AddressSanitizer), started anew every few hundred inputs; the host forgets its records after
// each input, so that memory stays flat and the leak check quiet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "fuzz/shared_window.h"
#include "orvane/app/command_ids.h"
#include "orvane/files/result_file.h"
#include "orvane/workspace/period_view.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

namespace {

std::unique_ptr<testing_support::OrvaneWindow> StartOrvane() {
    auto orvane = std::make_unique<testing_support::OrvaneWindow>("", true);
    Require(orvane->app.activeView() != nullptr);
    return orvane;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedWindow<testing_support::OrvaneWindow> shared(StartOrvane);
    // The first input also closes orvane once, so that the code of closing and starting counts as reached by
    // it, not by whichever later input happens to restart orvane: a merge then takes no input for that alone.
    if (shared.beforeFirstInput()) shared.restart();
    testing_support::OrvaneWindow& orvane = shared.next();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t formFeed = input.find('\f');
    const std::string path = orvane.folder.write("Result_fuzz.txt", std::string(input.substr(0, formFeed)));
    const std::string added = formFeed == std::string_view::npos
                                  ? path
                                  : orvane.folder.write("Result_added.txt", std::string(input.substr(formFeed + 1)));

    const CPeriodView& v = orvane.view();
    const int pointsBefore = v.m_nPoints, setsBefore = v.m_nDataSet;
    g_strCmdLine = " " + path + " ";
    Require(orvane.app.routeCommand(kOpenResult));
    Require(v.m_nPoints >= 0 && v.m_nPoints <= kMaxPoints && v.m_nRowsRead == v.m_nPoints);
    Require(v.m_nStars >= 0 && v.m_nStars <= kMaxResultStars);
    // A fresh curve of the file, or a refused file and the curve of an input before as it was.
    Require(v.m_nDataSet == 1 || (v.m_nDataSet == setsBefore && v.m_nPoints == pointsBefore));

    if (const int loaded = v.m_nPoints; loaded > 0) {
        const int stars = v.m_nStars;
        const std::vector<double> jd(v.m_dJD, v.m_dJD + loaded);
        const std::vector<double> flux(v.m_dStarFlux[0], v.m_dStarFlux[0] + loaded);
        const std::vector<int> sets(v.m_nPointDataSet, v.m_nPointDataSet + loaded);
        const std::string title = v.m_pMainWnd ? v.m_pMainWnd->windowText() : std::string();
        const int dataSets = v.m_nDataSet;
        const std::string filePath = v.m_szFilePath,
                          nextFile = dataSets < kMaxDataFiles ? v.m_strDataFile[dataSets] : "";
        orvane.host.answerFileDialog({added});
        Require(orvane.app.routeCommand(kOpenResultAdd));
        Require(v.m_nPoints >= loaded && v.m_nPoints <= kMaxPoints && v.m_nRowsRead == v.m_nPoints);
        Require(v.m_nDataSet == dataSets || v.m_nDataSet == dataSets + 1);
        if (v.m_nDataSet == dataSets) {
            // A refused file leaves the loaded curve as it was.
            Require(v.m_nPoints == loaded && v.m_nStars == stars);
            Require(std::memcmp(jd.data(), v.m_dJD, loaded * sizeof(double)) == 0 &&
                    std::memcmp(flux.data(), v.m_dStarFlux[0], loaded * sizeof(double)) == 0);
            // ... and the title, the data sets of its points and the path that "renew" reads.
            Require(std::memcmp(sets.data(), v.m_nPointDataSet, loaded * sizeof(int)) == 0);
            Require(!v.m_pMainWnd || v.m_pMainWnd->windowText() == title);
            Require(filePath == v.m_szFilePath && v.m_strDataFile[0] == path &&
                    (dataSets >= kMaxDataFiles || v.m_strDataFile[dataSets] == nextFile));
        }
    }
    orvane.host.clearRecords();
    return 0;
}

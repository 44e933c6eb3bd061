// brelmo.ini and brelmo_path.ini edited by hand or damaged: both are read by a picture window as at its start; every
// value that indexes the planes or repeats work stays in its range, every text within its member, and what was read
// is written and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/require.h"
#include "fuzz/shared_brelmo.h"
#include "platform/files.h"

namespace {

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    testing_support::BrelmoWindow& brelmo = NextSharedBrelmo();
    brelmo::CBrelmoView& v = brelmo.view();

    brelmo.folder.write("brelmo.ini", text);
    brelmo.folder.write("brelmo_path.ini", text);
    Require(v.LoadIniSettings());
    Require(v.LoadPathIni());
    Require(v.m_nApertureRadius >= 1 && v.m_nApertureRadius <= 50);
    Require(v.m_nSmoothings >= 0 && v.m_nSmoothings <= 100 && v.m_nBrighterSteps >= 0 && v.m_nBrighterSteps <= 100 &&
            v.m_nSmallerSteps >= 0 && v.m_nSmallerSteps <= 100);
    Require(v.m_nRangePixels >= 0 && v.m_nRangePixels <= 1000);
    Require(Terminated(v.m_szTimeZone, sizeof v.m_szTimeZone) &&
            Terminated(v.m_szSettingsBibFolder, sizeof v.m_szSettingsBibFolder) &&
            Terminated(v.m_szDarkFolder, sizeof v.m_szDarkFolder) &&
            Terminated(v.m_szFlatFolder, sizeof v.m_szFlatFolder));

    // A file the window writes reads back to the same bytes.
    Require(v.WriteIniFile());
    const auto written = platform::readWholeFile(brelmo.folder.file("brelmo.ini"));
    Require(v.LoadIniSettings());
    Require(v.WriteIniFile());
    Require(written && platform::readWholeFile(brelmo.folder.file("brelmo.ini")) == written);
    brelmo.host.clearRecords();
    return 0;
}

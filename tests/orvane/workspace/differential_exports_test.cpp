// Exports of a MUNIWIN file of differential magnitudes (variable minus comparison star, V-C): the AAVSO files
// take only magnitudes, so the differences go there only once a star file has added the comparison star's
// catalogue magnitude, and the check-star column (C-K1) never goes there as a check-star magnitude.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"

using namespace orvane;
using import_test::Reader;

namespace {

constexpr int kSettingsDialog = 131;
constexpr int kStarFileButton = 1085;

// Columns: JD, V-C, its error, V-K1, its error, C-K1 (comparison minus check star), its error.
const char kDifferentialFile[] = "JD V-C s1 V-K1 s2 C-K1 s3\r\nJD: geocentric, Filter: CV, Aperture: 3\r\n"
                                 "2459000.5 0.5 0.01 1.2 0.01 1.25 0.01\r\n2459000.6 0.6 0.01 1.2 0.01 1.25 0.01\r\n";
const char kSecondNight[] = "JD V-C s1 V-K1 s2 C-K1 s3\r\nJD: geocentric, Filter: CV, Aperture: 3\r\n"
                            "2459001.5 0.7 0.01 1.2 0.01 1.25 0.01\r\n";
const char kStarFile[] = "[StarName]\r\nname=Cyg V1500\r\n[CompStars]\r\nName1=C1\r\nmag1=11.200\r\nName2=-\r\n"
                         "mag2=0.000\r\n[VALID]\r\nCvalid=1\r\n[Fourier]\r\nKoeff=3\r\n[Camera]\r\nFilter=CV\r\n";

// A window holding the V-C file of CYG V1500 (filter CV), its reports going to the folder "reports/".
struct DifferentialCurve : Reader {
    CPeriodView& v = view();
    DifferentialCurve() {
        host.answerFileDialog({write("CYG_V1500_a.txt", kDifferentialFile)});
        run(kOpenMuniwin);
        folder.write("reports/keep", "");
    }
    void exportCurve(int command) {
        v.m_strDefaultDir = folder.path() + "reports/any.txt"; // every open moves it to the file's folder
        run(command);
    }
    void loadStarFile() {
        host.answerFileDialog({write("stars/Cyg_V1500.star", kStarFile)});
        host.answerDialog(kSettingsDialog, {platform::DialogStep::click(kStarFileButton), platform::DialogStep::ok()});
        run(kLightCurveSettings);
    }
    std::vector<std::string> reports() { return platform::findFiles(folder.path() + "reports/", "*.txt"); }
    std::string report(const std::string& name) {
        return platform::readWholeFile(folder.path() + "reports/" + name).value_or("");
    }
};

} // namespace

TEST(DifferentialExports, AavsoFilesRefuseVMinusCUntilAStarFileGivesTheComparisonMagnitude) {
    for (const int command : {kBavAavsoLightCurve, kBavAavsoReportAverage}) {
        SCOPED_TRACE(command);
        DifferentialCurve r;
        ASSERT_EQ(r.v.m_bDiffMagnitudes, 1);
        ASSERT_NEAR(r.v.m_fMag[0], 0.5f, 1e-4);
        const std::size_t before = r.messages().size();
        r.exportCurve(command);
        EXPECT_TRUE(r.reports().empty()) << "0.5 mag would be taken as a standard magnitude";
        bool told = false;
        for (const auto& [text, caption] : r.messagesFrom(before))
            told =
                told || (text.find("Differenz") != std::string::npos && text.find("star-Datei") != std::string::npos);
        EXPECT_TRUE(told) << "the message names the differential magnitudes and the star file";

        // The star file adds 11.2 to every difference; a V-C file added then gets the same.
        r.loadStarFile();
        r.host.answerFileDialog({r.write("CYG_V1500_b.txt", kSecondNight)});
        r.host.answerMessage("Add the data", "ADDITION", platform::IDYES);
        r.run(kOpenMuniwin);
        ASSERT_EQ(r.v.m_nPoints, 3);
        ASSERT_NEAR(r.v.m_fMag[2], 11.9f, 1e-4);
        r.exportCurve(command);
        const std::vector<std::string> files = r.reports();
        ASSERT_EQ(files.size(), 1u);
        const std::string text = r.report(files[0]);
        if (command == kBavAavsoLightCurve) {
            for (const char* mag : {",11.700,", ",11.800,", ",11.900,"})
                EXPECT_NE(text.find(mag), std::string::npos) << mag << "\n" << text;
        } else {
            EXPECT_NE(text.find(",11.800,"), std::string::npos) << "the mean of the magnitudes\n" << text;
        }
        // Nor is the difference C-K1 a check-star magnitude (KMAG).
        for (const char* difference : {",0.500,", ",0.600,", ",0.700,", ",1.250,"})
            EXPECT_EQ(text.find(difference), std::string::npos) << difference << "\n" << text;
    }
}

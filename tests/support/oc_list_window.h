#pragma once

// orvane's window ready for the O-C readers: the GCVS catalogue in the program folder, the star Cyg V0425 with
// its minima wanted, and an earlier list of two entries in the shown O-C view that a read replaces or keeps.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/oc_files.h"
#include "tests/support/orvane_window.h"

namespace testing_support {

class OCListWindow : public OrvaneWindow {
public:
    // dataFolder: the folder of the program folder the readers take their files from.
    explicit OCListWindow(const std::string& dataFolder) : OrvaneWindow("", false) {
        std::filesystem::create_directories(folder.file(dataFolder));
        folder.write("GCVS_iii.sdx", GcvsCatalogue("V0425", "0.8372"));
        orvane::CPeriodView& v = view();
        v.m_strStarName = "Cyg V0425";
        v.m_nExtremaMax = 0;
        v.m_nExtremaMin = 1;
    }
    // An earlier list of two entries in the shown O-C view.
    void EarlierList() {
        orvane::CPeriodView& v = view();
        v.m_bBRView = 1;
        v.m_bLightCurveView = 0;
        v.m_nOCCount = 2;
        v.m_dOCJD[0] = 2440000.5;
        v.m_dOCJD[1] = 2440010.5;
        v.m_dJDmin = v.m_dOCJDFrom = 2440000.5;
        v.m_dJDmax = v.m_dOCJDTo = 2440010.5;
        v.m_dPeriod = 2.5;
    }
    void ExpectEarlierList() {
        const orvane::CPeriodView& v = view();
        EXPECT_EQ(v.m_nOCCount, 2);
        EXPECT_EQ(v.m_dJDmax, 2440010.5);
        EXPECT_EQ(v.m_dPeriod, 2.5);
        EXPECT_EQ(v.m_strOCSource, "");
    }
    std::vector<double> Times() { return std::vector<double>(view().m_dOCJD, view().m_dOCJD + view().m_nOCCount); }
};

} // namespace testing_support

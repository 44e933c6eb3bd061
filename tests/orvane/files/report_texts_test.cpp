// Exact texts of the BAV report and the column exports over small fixtures.

#include <gtest/gtest.h>

#include <string>

#include "orvane/files/bav_report.h"
#include "orvane/files/column_exports.h"
#include "platform/text.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;
using testing_support::LightCurveModelPtr;
using testing_support::NewLightCurveModel;

namespace {

// Three points (the second switched off) of a variable and two comparison stars.
LightCurveModelPtr Fixture(bool threeColours) {
    auto v = NewLightCurveModel();
    v->m_strStarName = "AR HER";
    v->m_nPoints = 3;
    v->m_nStars = 3;
    v->m_bThreeColours = threeColours ? 1 : 0;
    // The negative time keeps this point out of the BAV, HADS and LiKu2 rows, while the ETD export
    // still writes it with its minus sign.
    const double jd[3] = {2460100.5, -2460100.6, 2460100.7};
    const float mag[3] = {11.25f, 11.5f, 11.75f};
    for (int i = 0; i < 3; ++i) {
        v->m_dJD[i] = jd[i];
        v->m_fMag[i] = mag[i];
        v->m_fMagB[i] = mag[i] + 0.5f;
        v->m_fMagR[i] = mag[i] - 0.25f;
        for (int s = 0; s < 3; ++s) {
            // Star s at point i gets 10 + s + 0.125·i; for example, star 2 at point 1 is 12.125.
            // Star 0 is the variable, and the instrument-magnitude table of the one-colour report
            // lists only stars 1 and 2, for all three points.
            v->m_fStarMag[s][i] = 10.0f + s + 0.125f * i;
            // These instrument magnitudes show up only in the three-colour report, as G, B, R
            // triples per star: star 0 gives -5.000 -4.500 -5.250.
            v->m_fInstMagG[s][i] = -5.0f - s;
            v->m_fInstMagB[s][i] = -4.5f - s;
            v->m_fInstMagR[s][i] = -5.25f - s;
        }
    }
    // The loop starts at 1 because index 0 is the variable; only the comparison stars get names
    // and catalogue values.
    for (int s = 1; s < 3; ++s) {
        platform::copyText(v->m_szStarNames[s], sizeof v->m_szStarNames[s], s == 1 ? "C1" : "C2");
        v->m_fCompMagV[s] = 10.0f + s;
        v->m_fCompMagB[s] = 10.5f + s;
        v->m_fCompMagR[s] = 9.75f + s;
        // The mean of 11.0625 for star 1 shows up in the report as MW_V=11.062, with three
        // decimals.
        v->m_fStarAvg[s] = 10.0625f + s;
        v->m_fStarSigma[s] = 0.0125f;
    }
    // This overrides star 1's sigma after the loop so the two comparison stars differ: SA_V=0.0234
    // against 0.0125. The same 0.0234 is the third column of every ETD row.
    v->m_fStarSigma[1] = 0.0234f;
    // The report reads these out of index order: Tr is [0], Tg [1], Tb [2], Tbv [3], Tvro [4], Cbv
    // [5], Cvro [6]. That is why it prints Tg= 0.200 first.
    const float trans[7] = {0.1f, 0.2f, 0.3f, 1.1f, 0.9f, 0.05f, -0.05f};
    for (int k = 0; k < 7; ++k) v->m_fTrans[k] = trans[k];
    // With order 1 the Fourier block lists terms 0 and 1; B of term 0 is printed as 0.000000
    // although nothing sets it here.
    v->m_dFourierPeriod = 0.5;
    v->m_nFourierOrder = 1;
    v->m_dFourierA[0] = 11.5;
    v->m_dFourierA[1] = 0.25;
    v->m_dFourierB[1] = -0.125;
    // The report name takes its day from this value: 2460100.5 − 2400000 = 60100.5, written as
    // 60100.
    v->m_dJDmin = 2460100.5;
    platform::copyText(v->m_szCamera, sizeof v->m_szCamera, "ATIK");
    platform::copyText(v->m_szTelescope, sizeof v->m_szTelescope, "C8");
    platform::copyText(v->m_szFocalLength, sizeof v->m_szFocalLength, "2000mm");
    platform::copyText(v->m_szObserverName, sizeof v->m_szObserverName, "Anna B");
    // The two codes are joined in the report name as ABC, while the LiKu2 name and the HADS author
    // line use AB alone.
    platform::copyText(v->m_szBavCode, sizeof v->m_szBavCode, "AB");
    platform::copyText(v->m_szBavCode2, sizeof v->m_szBavCode2, "C");
    platform::copyText(v->m_szLocation, sizeof v->m_szLocation, "Hof");
    platform::copyText(v->m_szBinning, sizeof v->m_szBinning, "2");
    platform::copyText(v->m_szFilter, sizeof v->m_szFilter, "V");
    return v;
}

// Chipsize, Pixelabstand, Belichtung and ISO stay empty because the fixture never fills them.
const char* const kBavHead = "Report-Datei AR HER\n"
                             "\nKamera       = ATIK\nChipsize     = \nPixelabstand = \nBinning      = 2"
                             "\nBelichtung   = \nISO          = \nTeleskop     = C8\nBrennweite   = 2000mm"
                             "\nBeobachter   = Anna B\nOrt          = Hof";
// MW and SA for B and R are zero because the fixture sets only the V mean and sigma.
const char* const kBavCompStars =
    "\n\nVergleichssterne (Katalogwerte):"
    "\n C1  11.000  11.500  10.750   (V,B,R)"
    "\n C2  12.000  12.500  11.750   (V,B,R)"
    "\n\nVergleichssterne (Katalog und MW sowie SA berechnet aus anderen Vergleichssternen):"
    "\n C1 \t Katalog_V=11.000  MW_V=11.062  SA_V=0.0234 \t Katalog_B=11.500  MW_B= 0.000  SA_B=0.0000 \t "
    "Katalog_R=10.750  MW_R= 0.000  SA_R=0.0000"
    "\n C2 \t Katalog_V=12.000  MW_V=12.062  SA_V=0.0125 \t Katalog_B=12.500  MW_B= 0.000  SA_B=0.0000 \t "
    "Katalog_R=11.750  MW_R= 0.000  SA_R=0.0000"
    "\n\nErgebnisse Farbkorrektur: \n  Tg= 0.200   Tb= 0.300   Tr= 0.100    Tbv= 1.100  Cbv= 0.050  Tvro= 0.900  "
    "Cvro= -0.050\n";
const char* const kBavFourier = "\nFourier-Koeffizienten:\nFourier-Periode= 0.500000 d\nNr      A         B"
                                "\n 0  11.500000  0.000000\n 1   0.250000 -0.125000";

} // namespace

TEST(BavReportText, OneColourThreeColoursAndSurveyData) {
    auto one = Fixture(false);
    // Only points 0 and 2 appear as rows, with four decimals. The instrument table still has three
    // lines, because it includes the switched-off point.
    EXPECT_EQ(ComposeBavReport(*one), std::string(kBavHead) + kBavCompStars + kBavFourier +
                                          "\n\n#JD               mags "
                                          "\n2460100.500000   11.2500  \n2460100.700000   11.7500  "
                                          "\n\n Instrumenten-Helligkeiten Vergleichsstern 1 2 ... :"
                                          "\n  11.000   12.000 \n  11.125   12.125 \n  11.250   12.250 \n\n\n");

    auto three = Fixture(true);
    // Setting HJD changes only the column head from #JD to #HJD.
    three->m_nHJD = 1;
    // Each group holds the G, B and R instrument magnitudes of one star, for stars 0 to 2 in turn.
    const std::string stars = "   -5.000 -4.500 -5.250    -6.000 -5.500 -6.250    -7.000 -6.500 -7.250 ";
    EXPECT_EQ(
        ComposeBavReport(*three),
        std::string(kBavHead) + kBavCompStars + kBavFourier + "\n\n#HJD              mags " +
            "\n2460100.500000   11.250  11.750  11.000  (G,B,R)  B-R= 0.750   instr_mag(Var, V1,V2,..;G,B,R)=" + stars +
            "\n2460100.700000   11.750  12.250  11.500  (G,B,R)  B-R= 0.750   instr_mag(Var, V1,V2,..;G,B,R)=" + stars +
            "\n\n\n");

    auto survey = Fixture(false);
    // Without the comparison strip, both the comparison-star blocks and the colour-correction
    // block are left out.
    survey->m_bNoCompStrip = 1;
    survey->m_b4xBinned = 1;
    survey->m_strReportComment = "good night";
    const std::string text = ComposeBavReport(*survey);
    EXPECT_EQ(text.find("Vergleichssterne"), std::string::npos);
    EXPECT_EQ(text.find("Farbkorrektur"), std::string::npos);
    EXPECT_NE(text.find("\nComment Report:\ngood night\n"), std::string::npos);
    // The 4x binning note is written on the camera line, right after the camera name.
    EXPECT_NE(text.find("= ATIK    Mittelwert aus 4 Messungen\n"), std::string::npos);
    EXPECT_NE(text.find(kBavFourier), std::string::npos);
    // The last 30 characters are exactly the last row plus three line feeds, so no
    // instrument-magnitude table follows in this mode.
    EXPECT_EQ(text.substr(text.size() - 30), "\n2460100.700000   11.7500  \n\n\n");
}

TEST(BavReportText, Names) {
    struct Case {
        const char* star;
        const char* first;
        const char* rest;
    };
    for (const Case& c :
         {Case{"HER AR", "HER", "AR"}, Case{"CYG V1143 B", "CYG", "V1143-B"}, Case{"AR_HER", "AR", "HER"}}) {
        const auto star = SplitBavReportStar(c.star);
        ASSERT_TRUE(star) << c.star;
        EXPECT_EQ(star->first, c.first);
        EXPECT_EQ(star->rest, c.rest);
    }
    // A name with neither a space nor an underscore cannot be split and gives no result.
    EXPECT_FALSE(SplitBavReportStar("ARHER"));
    auto v = Fixture(false);
    EXPECT_EQ(BavReportName(*v, *SplitBavReportStar("HER AR")), "HER_AR_60100_ABC_report.txt");
    v->m_b4xBinned = 1;
    // With 4x binning the suffix _4xbin goes in before the extension.
    EXPECT_EQ(BavReportName(*v, *SplitBavReportStar("HER AR")), "HER_AR_60100_ABC_report_4xbin.txt");

    EXPECT_FALSE(HasForbiddenReportCharacter("/data/stars/", "HER_AR_1_AB_report.txt"));
    // Braces count as forbidden in the folder, while a slash or a '#' counts as forbidden only in
    // the file name.
    EXPECT_TRUE(HasForbiddenReportCharacter("/data/{x}/", "HER_AR_1_AB_report.txt"));
    EXPECT_TRUE(HasForbiddenReportCharacter("/data/", "HER_A/R_1_AB_report.txt"));
    EXPECT_TRUE(HasForbiddenReportCharacter("", "HER_A#R_report.txt"));
    EXPECT_FALSE(HasForbiddenReportCharacter("", "#HER_report.txt")); // the first character is not looked at
}

TEST(ColumnExports, TextsAndNames) {
    auto v = Fixture(false);
    v->m_strStarName = "V1143 Cyg b";
    // The ETD export uses five decimals for the time and keeps the switched-off point, minus sign
    // included.
    EXPECT_EQ(ComposeEtdReport(*v), "2460100.50000   11.2500   0.0234\n-2460100.60000   11.5000   0.0234\n"
                                    "2460100.70000   11.7500   0.0234\n");
    // Spaces in the star name become underscores in the ETD path, but are dropped in the HADS
    // path.
    EXPECT_EQ(EtdReportPath(*v, "/d/"), "/d/ETD-Report-V1143_Cyg_b.txt");

    EXPECT_EQ(ComposeHadsReport(*v), "#  \n#Object: V1143 Cyg b \n#Author: Anna B  BAV: AB\n#Observatory: Hof\n"
                                     "#Telescope: C8 2000mm\n#Detector: ATIK Binning: 2\n#Filter: V\n"
                                     "\n# HJD    V  mag\n2460100.50000   11.2500\n2460100.70000   11.7500\n");
    EXPECT_EQ(HadsReportPath(*v, "/d/"), "/d/HADS-Report-V1143Cygb.txt");

    v->m_dJD[2] = 1000; // not above 1000: left out
    // A row needs a time above 1000: the negative point 1 and point 2 at exactly 1000 are both
    // left out.
    EXPECT_EQ(ComposeLiKu2Report(*v), "2460100.50000  11.2500  10\n");
    EXPECT_EQ(LiKu2ReportName(*v), "LiKu2-Report-V1143_Cyg_b_2460100.50_AB_V.txt");
}

/*
 * Checks the AAVSO report text built from a light-curve model: the per-point and per-night rows,
 * the averaged rows, the header, the star names and the file names. Each scenario first refills
 * the shared model with FillAavsoFixture and a filter string, changes a few fields, and compares
 * the text it gets with rows built by Row. DatesAndNotes reduces the night cases to their DATE and
 * NOTES fields. The refill matters because each scenario leaves the model changed for the next
 * one.
 */
#include "orvane/files/aavso_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/aavso_export_fixture.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;
using testing_support::FillAavsoFixture;
using testing_support::NewLightCurveModel;

namespace {

// Each expected row starts with a newline, so the expected text of several rows is simply their
// concatenation; the fields from MTYPE to KMAG and from AMASS to CHART are fixed, e.g. STD,
// ENSEMBLE and check star K1.
std::string Row(const char* date, const char* mag, const char* merr, const char* filt, const char* trans,
                const char* kmag, const char* notes) {
    return std::string("\nAR HER,") + date + "," + mag + "," + merr + "," + filt + "," + trans +
           ",STD,ENSEMBLE,na,K1," + kmag + ",na,na,X27," + notes;
}

// DATE and NOTES of every row.
std::vector<std::pair<std::string, std::string>> DatesAndNotes(const std::string& rows) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    // Every newline starts a row that runs to the next newline or to the end; when no newline
    // follows, end is npos, at becomes npos, and the next find ends the loop.
    while ((at = rows.find('\n', at)) != std::string::npos) {
        const std::size_t end = rows.find('\n', at + 1);
        const std::string row = rows.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        // DATE is the second field, between the first two commas, and NOTES is whatever follows
        // the last comma, which holds only for notes without a comma, as all notes here are.
        const std::size_t c1 = row.find(','), c2 = row.find(',', c1 + 1);
        out.emplace_back(row.substr(c1 + 1, c2 - c1 - 1), row.substr(row.rfind(',') + 1));
        at = end;
    }
    return out;
}

} // namespace

TEST(AavsoExportRows, PointByPoint) {
    auto v = NewLightCurveModel();
    FillAavsoFixture(*v, "TG");
    const std::string notes = "CCD:ATIK C8";
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").text,
              Row("2460100.4000", "11.100", "0.0120", "TG", "NO", "10.000", notes.c_str()) +
                  Row("2460100.5000", "11.500", "0.0120", "TG", "NO", "10.020", notes.c_str()) +
                  Row("2460101.4000", "11.400", "0.0120", "TG", "NO", "10.030", notes.c_str()));

    // Three colours: a missing B is left out, a missing check star is "na"; TG comes first of its point.
    FillAavsoFixture(*v, "TRTGTB");
    // With one point, a B magnitude of kNoMagnitude and a NaN check star on the R row, the B row
    // is dropped and the R row's KMAG reads na.
    v->m_nPoints = 1;
    v->m_fMagB[0] = kNoMagnitude;
    v->m_fStarMagR[1][0] = NAN;
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").text,
              Row("2460100.4000", "11.100", "0.0120", "TG", "NO", "10.000", notes.c_str()) +
                  Row("2460100.4000", "10.850", "0.0140", "TR", "NO", "na", notes.c_str()));

    FillAavsoFixture(*v, "RGB");
    v->m_nPoints = 1;
    // With V off and a NaN third error, only the B and R rows remain and the R row's MERR is na,
    // so index 2 of m_fMagError is R.
    v->m_bChannelV = 0;
    v->m_fMagError[2] = NAN;
    const AavsoRows rgb = AavsoLightCurveRows(*v, "AR HER");
    EXPECT_EQ(rgb.text, Row("2460100.4000", "11.600", "0.0130", "B", "Yes", "10.500", notes.c_str()) +
                            Row("2460100.4000", "10.850", "na", "R", "YES", "9.750", notes.c_str()));
    EXPECT_EQ(rgb.colourRows, 2);

    // 4x-binned points carry their own errors, the pair scatters; the curve's errors end as the last point's.
    FillAavsoFixture(*v, "TRTGTB");
    v->m_b4xBinned = 1;
    v->m_nPoints = 3;
    // Point i, channel ch gets 0.001·(10i+ch+1): index 0 gives 0.001, 0.002 and 0.003, and index 2
    // gives 0.021, 0.022 and 0.023. These are the MERR values expected in place of the curve's
    // 0.0120; channel 0 is G, 1 is B and 2 is R.
    for (int i = 0; i < 3; ++i)
        for (int ch = 0; ch < 3; ++ch) v->m_fPairScatter[ch][i] = 0.001f * static_cast<float>(10 * i + ch + 1);
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").text,
              Row("2460100.4000", "11.100", "0.0010", "TG", "NO", "10.000", notes.c_str()) +
                  Row("2460100.4000", "11.600", "0.0020", "TB", "NO", "10.500", notes.c_str()) +
                  Row("2460100.4000", "10.850", "0.0030", "TR", "NO", "9.750", notes.c_str()) +
                  Row("2460100.5000", "11.500", "0.0210", "TG", "NO", "10.020", notes.c_str()) +
                  Row("2460100.5000", "12.000", "0.0220", "TB", "NO", "10.500", notes.c_str()) +
                  Row("2460100.5000", "11.250", "0.0230", "TR", "NO", "9.750", notes.c_str()));
    v->m_dJD[2] = -v->m_dJD[2]; // the last switched-on point is now the first
    // With index 2 negated, KeepLastPointErrors leaves the three curve errors at index 0's pair
    // scatter.
    KeepLastPointErrors(*v);
    EXPECT_EQ(v->m_fMagError[0], v->m_fPairScatter[0][0]);
    EXPECT_EQ(v->m_fMagError[1], v->m_fPairScatter[1][0]);
    EXPECT_EQ(v->m_fMagError[2], v->m_fPairScatter[2][0]);
    v->m_b4xBinned = 0;

    // Texts with delimiters or nothing in them.
    FillAavsoFixture(*v, "CV");
    v->m_nPoints = 1;
    // The chart's comma and semicolon come out as spaces (X27 b c), an empty check-star name comes
    // out as na, and an empty camera and telescope leave NOTES as CCD: with a trailing space.
    platform::copyText(v->m_szChart, sizeof v->m_szChart, "X27,b;c");
    platform::copyText(v->m_szCheckStar, sizeof v->m_szCheckStar, "");
    v->m_szCamera[0] = v->m_szTelescope[0] = '\0';
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").text,
              "\nAR HER,2460100.4000,11.100,0.0120,CV,NO,STD,ENSEMBLE,na,na,10.000,na,na,X27 b c,CCD: ");

    // A filter the rows do not know gives none.
    FillAavsoFixture(*v, "TGX");
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").rows, 0);
}

TEST(AavsoExportRows, Nights) {
    auto v = NewLightCurveModel();
    FillAavsoFixture(*v, "TG");
    // Day averaging gives one row per night, dated at the night's last point. The first night
    // averages 11.1 and 11.5 to 11.300 and the check stars 10.000 and 10.020 to 10.010. For TG the
    // picture count is padded to two places with a space.
    v->m_bDayAveraged = 1;
    EXPECT_EQ(AavsoLightCurveRows(*v, "AR HER").text,
              Row("2460100.5000", "11.300", "0.2000", "TG", "NO", "10.010", "Average of  2 Pic CCD:ATIK C8") +
                  Row("2460101.4000", "11.400", "0.1000", "TG", "NO", "10.030", "Average of  1 Pic CCD:ATIK C8"));
    FillAavsoFixture(*v, "RGB");
    v->m_bDayAveraged = 1;
    v->m_bChannelB = v->m_bChannelV = 0;
    const std::string text = AavsoLightCurveRows(*v, "AR HER").text;
    // For RGB data the same count is padded with a zero and written without "of".
    EXPECT_EQ(text, Row("2460100.5000", "11.050", "0.2000", "R", "YES", "9.750", "Average 02 Pic CCD:ATIK C8") +
                        Row("2460101.4000", "11.150", "0.1000", "R", "YES", "9.750", "Average 01 Pic CCD:ATIK C8"));

    struct Case {
        std::vector<double> jd;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    const std::string n1 = "Average of  1 Pic CCD:ATIK C8", n2 = "Average of  2 Pic CCD:ATIK C8";
    // Negative JDs are points left out. One inside a night is skipped, one at the end makes the
    // night before end at 2460101.4, and a curve of only left-out points gives no row.
    const Case cases[] = {
        {{2460100.4, 2460100.6, 2460101.2}, {{"2460100.6000", n2}, {"2460101.2000", n1}}},
        {{2460100.4, -2460100.5, 2460100.6}, {{"2460100.6000", n2}}},
        {{2460100.4, 2460101.4, -2460101.5}, {{"2460100.4000", n1}, {"2460101.4000", n1}}},
        {{2460100.4}, {{"2460100.4000", n1}}},
        {{-2460100.4, -2460100.5}, {}},
    };
    for (const Case& c : cases) {
        FillAavsoFixture(*v, "TG");
        v->m_bDayAveraged = 1;
        v->m_nPoints = static_cast<int>(c.jd.size());
        for (std::size_t i = 0; i < c.jd.size(); ++i) v->m_dJD[i] = c.jd[i];
        // The slot just past the last point holds a time within the first night, so any read
        // beyond m_nPoints would change that night's count.
        v->m_dJD[c.jd.size()] = 2460100.45; // stale: never looked at
        EXPECT_EQ(DatesAndNotes(AavsoLightCurveRows(*v, "AR HER").text), c.rows) << c.jd.size();
    }
    // The whole window: a last night that ends at the last index.
    FillAavsoFixture(*v, "TG");
    v->m_bDayAveraged = 1;
    v->m_nPoints = kMaxPoints;
    for (int i = 0; i < kMaxPoints; ++i) {
        // The first kMaxPoints-1 points lie within half a day of 2460100.1 and form one night of
        // 49999 points, so kMaxPoints is 50000. The last point is one day later, at about
        // 2460100.1+0.49999+1, printed as 2460101.6000.
        v->m_dJD[i] = 2460100.1 + 0.5 * i / kMaxPoints + (i == kMaxPoints - 1 ? 1 : 0);
        v->m_fStarMag[0][i] = 11.0f;
        v->m_fStarMag[1][i] = 10.0f;
    }
    const auto rows = DatesAndNotes(AavsoLightCurveRows(*v, "AR HER").text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, "Average of 49999 Pic CCD:ATIK C8");
    EXPECT_EQ(rows[1].first, "2460101.6000");
    EXPECT_EQ(rows[1].second, n1);
}

TEST(AavsoExportRows, Averaged) {
    auto v = NewLightCurveModel();
    FillAavsoFixture(*v, "TG");
    EXPECT_EQ(AavsoAverageRows(*v, "AR HER", 2460100.9).text,
              Row("2460100.9000", "11.300", "0.0500", "TG", "NO", "10.010", "ATIK "));
    // Transformed colours only for three-colour data that went through the fit.
    v->m_bTransValid = 1;
    EXPECT_EQ(AavsoAverageRows(*v, "AR HER", 2460100.9).rows, 1);
    v->m_bThreeColours = 1;
    FillAavsoFixture(*v, "RGB");
    EXPECT_EQ(AavsoAverageRows(*v, "AR HER", 2460100.9).text,
              Row("2460100.9000", "11.800", "0.0600", "B", "YES", "10.500", " ATIK C8") +
                  Row("2460100.9000", "11.300", "0.0500", "V", "YES", "10.010", " ATIK C8") +
                  Row("2460100.9000", "11.050", "0.0400", "R", "YES", "9.750", " ATIK C8"));
    // Clearing m_bTransValid drops every RGB row, while the TRTGTB data that follow still give
    // their TB, TG and TR rows.
    v->m_bTransValid = 0;
    EXPECT_EQ(AavsoAverageRows(*v, "AR HER", 2460100.9).rows, 0);
    FillAavsoFixture(*v, "TRTGTB");
    EXPECT_EQ(AavsoAverageRows(*v, "AR HER", 2460100.9).text,
              Row("2460100.9000", "11.800", "0.0600", "TB", "NO", "10.500", " ATIK C8") +
                  Row("2460100.9000", "11.300", "0.0500", "TG", "NO", "10.010", "ATIK  C8") +
                  Row("2460100.9000", "11.050", "0.0400", "TR", "NO", "9.750", "ATIK"));
}

TEST(AavsoExportNames, HeaderStarAndFileNames) {
    // Runs of underscores become one space; a name without an underscore gives no name at all.
    EXPECT_EQ(AavsoStarName("AR_HER"), "AR HER");
    EXPECT_EQ(AavsoStarName("V__1143___Cyg"), "V 1143 Cyg");
    EXPECT_FALSE(AavsoStarName("ARHER"));

    auto v = NewLightCurveModel();
    FillAavsoFixture(*v, "TG");
    // The false form carries the MERR explanation and a generic SOFTWARE line. The true form names
    // m_strSourceProgram together with Orvane, adds BAVCAT, and writes HJD only for m_nHJD of 1,
    // so -1 gives JD.
    EXPECT_EQ(AavsoHeader(*v, false),
              "#TYPE=Extended\n#DELIM=,\n#OBSCODE=AB\n#OBSTYPE=CCD\n#DATE=JD\n#SOFTWARE=private software\n"
              "#NAME,DATE,MAG,MERR=root-mean-square error,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,"
              "NOTES");
    v->m_strSourceProgram = "Brelmo";
    for (int hjd : {-1, 1}) {
        v->m_nHJD = hjd;
        EXPECT_EQ(AavsoHeader(*v, true),
                  std::string("#TYPE=Extended\n#DELIM=,\n#OBSCODE=AB\n#OBSTYPE=CCD\n") +
                      (hjd == 1 ? "#DATE=HJD" : "#DATE=JD") +
                      "\n#SOFTWARE=Brelmo & Orvane\n#BAVCAT=AAVSO\n"
                      "#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES");
    }

    EXPECT_EQ(AavsoLightCurveFileName(*v, "AR HER"), "AR_HER_2460101.txt");
    // Once dates are set for indices 0 and 3, the name takes the observer code AB and both days.
    // The average name uses index 0's day and its time as GMT2107.
    v->m_date[0] = {2023, 6, 5, 21, 7, 0};
    v->m_date[3] = {2023, 6, 6, 1, 0, 0};
    EXPECT_EQ(AavsoLightCurveFileName(*v, "AR HER"), "AB_20230605-20230606_AR_HER_.txt");
    EXPECT_EQ(AavsoAverageFileName(*v, "AR HER"), "AB_20230605GMT2107_AR_HER.txt");
}

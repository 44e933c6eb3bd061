// Reports written after a reader of final magnitudes: what they say belongs to the curve loaded, not to the one
// read before it, and a report of one night does not take the place of another night's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;
using import_test::Reader;

namespace {

const char kCatalinaText[] = "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
                             "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                             "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n";
const char kArchiveText[] = "JD,Magnitude,Uncertainty,Band\n2459000.5,14.60,0.1,TG\n2459001.5,14.65,0.1,TG\n";

// A window that has shown a result file (RR Lyr near 11.9 mag, comparison scatter 0.003), with its reports going
// into the test's folder.
struct AfterResultFile : Reader {
    CPeriodView& v = view();
    AfterResultFile() {
        host.answerFileDialog({write("Result_a.txt", import_test::ResultFileText(20000))});
        run(kOpenResult);
        host.setCurrentFolder(folder.path());
    }
    void prepareReports() {
        v.m_strStarName = "HER AR";
        v.m_strDefaultDir = folder.path() + "reports/any.txt";
        folder.write("reports/keep", "");
    }
    std::string report(const std::string& pattern) {
        const std::vector<std::string> found = platform::findFiles(folder.path() + "reports/", pattern);
        return found.size() == 1 ? platform::readWholeFile(folder.path() + "reports/" + found[0]).value_or("")
                                 : "(" + std::to_string(found.size()) + " files " + pattern + ")";
    }
};

// The fields of the last line of a text.
std::vector<std::string> LastRowFields(const std::string& text) {
    const std::size_t lineStart = text.rfind('\n', text.find_last_not_of("\r\n"));
    const std::string line = platform::trim(text.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

} // namespace

TEST(ReportsAfterReading, AveragedReportAndEtdDescribeTheSurveyOrArchiveCurveLoaded) {
    struct Case {
        const char* what;
        int command;
        const char* file;
        const char* text;
    };
    const Case cases[] = {{"Catalina", kOpenCss, "HER_AR.csv", kCatalinaText},
                          {"AAVSO archive", kOpenAavsoDownload, "archive.csv", kArchiveText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfterResultFile r;
        ASSERT_GT(r.v.m_fStarSigma[1], 0.0f);
        r.host.answerFileDialog({r.write(c.file, c.text)});
        r.run(c.command);
        ASSERT_EQ(r.v.m_nPoints, 2);
        r.prepareReports();

        r.run(kBavAavsoReportAverage);
        const std::vector<std::string> row = LastRowFields(r.report("*_JD*_HER_AR.txt"));
        ASSERT_EQ(row.size(), 15u);
        EXPECT_NEAR(platform::atofC(row[2].c_str()), 14.625, 0.001) << "MAG: the mean of the curve loaded";
        EXPECT_NEAR(platform::atofC(row[3].c_str()), 0.0354, 0.0001) << "MERR: its scatter";
        EXPECT_EQ(row[10], "na") << "KMAG: the curve has no check star";

        r.run(kExportJDMag); // ETD: the scatter column is that of the first comparison star, which there is none of
        const std::string etd = r.report("ETD-Report-*");
        EXPECT_NE(etd.find("14.6000   0.0000"), std::string::npos) << etd;
    }
}

TEST(ReportsAfterReading, LightCurveOfACurveWithoutCheckStarValuesWritesNoCheckMagnitude) {
    AfterResultFile r;
    r.host.answerFileDialog({r.write("HER_AR.csv", kCatalinaText)});
    r.run(kOpenCss);
    r.prepareReports();
    r.run(kBavAavsoLightCurve);
    const std::string text = r.report("HER_AR_*");
    const std::vector<std::string> row = LastRowFields(text);
    ASSERT_EQ(row.size(), 15u) << text;
    EXPECT_EQ(row[2], "14.650");
    EXPECT_EQ(row[10], "na") << "a check-star magnitude of 0.000 was never measured";
}

TEST(ReportsAfterReading, AveragedReportsOfTwoNightsWithoutDatesKeepBothFiles) {
    testing_support::ScratchFolder shared;
    const std::string reports = shared.path() + "reports/";
    shared.write("reports/keep", "");
    const char* nights[2] = {
        "#TYPE=EXTENDED\n#DELIM=,\nAR_HER,2459000.40,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
        "AR_HER,2459000.45,12.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n",
        "#TYPE=EXTENDED\n#DELIM=,\nAR_HER,2459010.40,13.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
        "AR_HER,2459010.45,13.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"};
    for (const char* night : nights) {
        Reader r; // a fresh window each night: nothing asks about appending
        r.host.answerFileDialog({r.write("night.txt", night)});
        r.run(kOpenAavsoExtended);
        platform::copyText(r.view().m_szBavCode, sizeof r.view().m_szBavCode, "AB");
        r.view().m_strDefaultDir = reports + "any.txt";
        r.run(kBavAavsoReportAverage);
    }
    const std::vector<std::string> files = platform::findFiles(reports, "AB_*");
    ASSERT_EQ(files.size(), 2u) << "the second night's report must not replace the first";
    std::string both;
    for (const std::string& name : files) both += platform::readWholeFile(reports + name).value_or("");
    EXPECT_NE(both.find(",12.100,"), std::string::npos);
    EXPECT_NE(both.find(",13.100,"), std::string::npos);
}

TEST(ReportsAfterReading, AavsoFilesOfDataWithoutTimeBaseAskWhichItIs) {
    struct Case {
        int answer;
        const char* date; // the file's DATE line; none when nothing is written
        int hjd;
    };
    const Case cases[] = {
        {platform::IDYES, "#DATE=HJD", 1}, {platform::IDNO, "#DATE=JD", 0}, {platform::IDCANCEL, "", -1}};
    for (const int command : {kBavAavsoLightCurve, kBavAavsoReportAverage}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(command) + " answer " + std::to_string(c.answer));
            Reader r;
            CPeriodView& v = r.view();
            // MUNIWIN names the time base in its second line; this file of instrumental magnitudes does not.
            r.host.answerFileDialog({r.write("CYG_V1500_a.txt", "JD V s1 C s2 K1 s3\nFilter: V, Aperture: 3\n"
                                                                "2459000.5 12.5 0.01 11.2 0.01 11.9 0.01\n"
                                                                "2459000.6 12.6 0.01 11.2 0.01 11.9 0.01\n")});
            r.run(kOpenMuniwin);
            ASSERT_EQ(v.m_nHJD, -1);
            platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "CV");
            v.m_strDefaultDir = r.folder.path() + "reports/any.txt";
            r.folder.write("reports/keep", "");
            r.host.answerMessage("Es wurde kein Hinweis auf JD oder HJD gefunden", "Sind die Daten HJD?", c.answer);
            r.run(command);
            const std::vector<std::string> files = platform::findFiles(r.folder.path() + "reports/", "*.txt");
            EXPECT_EQ(v.m_nHJD, c.hjd);
            if (c.date[0] == '\0') {
                EXPECT_TRUE(files.empty()) << "Cancel writes nothing";
                continue;
            }
            ASSERT_EQ(files.size(), 1u);
            const std::string text = platform::readWholeFile(r.folder.path() + "reports/" + files[0]).value_or("");
            EXPECT_NE(text.find(std::string(c.date) + "\r\n"), std::string::npos) << text;
        }
    }
}

TEST(ReportsAfterReading, ColumnExportsLeaveOutPointsWithoutAMagnitudeOfTheVariable) {
    // V and B taken at their own times: the B points have no V magnitude (the channel's "no value").
    const char* kBands = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n"
                         "AR_HER,2459000.40,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                         "AR_HER,2459000.41,12.5,0.01,B,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                         "AR_HER,2459000.42,12.1,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    struct Case {
        int command;
        const char* pattern;
    };
    const Case cases[] = {{kHadsReport, "HADS-Report-*"}, {kLiku2Report, "LiKu2-Report-*"}, {kExportJDMag, "ETD-*"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Reader r;
        r.host.answerFileDialog({r.write("ar.txt", kBands)});
        r.run(kOpenAavsoExtended);
        ASSERT_EQ(r.view().m_nPoints, 3);
        r.view().m_strDefaultDir = r.folder.path() + "reports/any.txt";
        r.folder.write("reports/keep", "");
        r.host.setCurrentFolder(r.folder.path() + "reports/");
        r.run(c.command);
        const std::vector<std::string> found = platform::findFiles(r.folder.path() + "reports/", c.pattern);
        ASSERT_EQ(found.size(), 1u);
        const std::string text = platform::readWholeFile(r.folder.path() + "reports/" + found[0]).value_or("");
        EXPECT_NE(text.find("2459000.40000"), std::string::npos) << text;
        EXPECT_NE(text.find("2459000.42000"), std::string::npos) << text;
        EXPECT_EQ(text.find("2459000.41000"), std::string::npos) << "a point without a V magnitude\n" << text;
        EXPECT_EQ(text.find("99.9"), std::string::npos) << text;
    }
}

// A file of several bands gives the curve the filter and error of the band its magnitudes hold (V), whichever
// band comes last: the exports name their magnitudes after it.
TEST(ReportsAfterReading, ACurveOfSeveralBandsCarriesTheFilterOfItsMagnitudes) {
    struct Case {
        const char* what;
        int command;
        const char* text;
        const char* filter;
        float error;
    };
    const Case cases[] = {
        {"AAVSO Extended", kOpenAavsoExtended,
         "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n"
         "AR_HER,2459000.40,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
         "AR_HER,2459000.41,12.5,0.03,B,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
         "AR_HER,2459000.42,12.1,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
         "AR_HER,2459000.43,12.6,0.03,B,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n",
         "V", 0.01f},
        {"AAVSO archive", kOpenAavsoDownload,
         "HJD,Magnitude,Uncertainty,Band\n2459000.40,12.0,0.1,TG\n2459000.42,12.1,0.1,TG\n2459000.43,12.6,0.3,B\n",
         "TG", 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader r;
        r.host.answerFileDialog({r.write("ar.txt", c.text)});
        r.run(c.command);
        EXPECT_STREQ(r.view().m_szFilter, c.filter);
        EXPECT_FLOAT_EQ(r.view().m_fMagError[0], c.error);
        r.view().m_strDefaultDir = r.folder.path() + "reports/any.txt";
        r.folder.write("reports/keep", "");
        r.host.setCurrentFolder(r.folder.path() + "reports/");
        r.run(kHadsReport);
        const std::vector<std::string> found = platform::findFiles(r.folder.path() + "reports/", "HADS-Report-*");
        ASSERT_EQ(found.size(), 1u);
        const std::string text = platform::readWholeFile(r.folder.path() + "reports/" + found[0]).value_or("");
        EXPECT_NE(text.find(std::string("#Filter: ") + c.filter + "\r\n"), std::string::npos) << text;
    }
}

// The check star on show of a curve with more stars is none of the next curve's: its AAVSO light curve, check-star
// quality box and SOFTWARE line are those the file gives in a window of its own.
TEST(ReportsAfterReading, ACurveReadAfterOneWithMoreStarsExportsAsInAWindowOfItsOwn) {
    const std::string twoStars = "RESULT6.TXT    AnzahlselSterne= 2   30  -10C  V  X25  Atik_UT  Newton8\r\n"
                                 "Star 0  100 200 HERAR  33.333  33.333 33.333        RA_DE=   16 20.46    18.78\r\n"
                                 "Star 1  110 210 TYC1-1  11.500  11.900 11.100\r\n"
                                 "'2024-03-16T21:00:00 20000     40000   E0  p1.fit\r\n"
                                 "'2024-03-16T21:02:00 21000     40100   E0  p2.fit\r\n";
    struct Case {
        const char* what;
        int command;
        const char* file;
        std::string text;
    };
    const Case cases[] = {{"Catalina", kOpenCss, "HER_AR.csv", kCatalinaText},
                          {"SuperWASP", kOpenSwasp, "HER_AR.csv",
                           "HJD,camera,mag,err\n2454000.5,101,12.30,0.01\n2454001.5,102,12.40,0.02\n"},
                          {"result file of two stars", kOpenResult, "Result_b.txt", twoStars}};
    struct Export {
        std::string report, quality;
    };
    const auto exportOf = [](Reader& r, const Case& c) {
        r.host.setCurrentFolder(r.folder.path());
        r.host.answerFileDialog({r.write(c.file, c.text)});
        r.run(c.command);
        EXPECT_EQ(r.view().m_nPoints, 2);
        r.view().m_strStarName = "HER AR";
        r.view().m_strDefaultDir = r.folder.path() + "reports/any.txt";
        platform::copyText(r.view().m_szFilter, sizeof r.view().m_szFilter, "CV");
        platform::copyText(r.view().m_szCheckStar, sizeof r.view().m_szCheckStar, "K1");
        r.folder.write("reports/keep", "");
        const std::size_t shown = r.messages().size();
        r.run(kBavAavsoLightCurve);
        Export out;
        for (const auto& [text, caption] : r.messagesFrom(shown))
            if (text.find("Quality check-star") != std::string::npos) out.quality = text;
        const std::vector<std::string> found = platform::findFiles(r.folder.path() + "reports/", "*HER_AR*");
        if (found.size() == 1)
            out.report = platform::readWholeFile(r.folder.path() + "reports/" + found[0]).value_or("");
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader alone;
        const Export own = exportOf(alone, c);
        ASSERT_NE(own.report, "");

        AfterResultFile r;
        ASSERT_EQ(r.v.m_nStars, 3);
        r.v.m_iStar = 2; // the second comparison star on show
        const Export after = exportOf(r, c);
        EXPECT_EQ(after.report, own.report);
        EXPECT_EQ(after.quality, own.quality);
    }
}

// Points without a check-star value (a survey's, here) count in no check-star mean: the quality box gives the
// mean of the values measured, as the rows give KMAG "na" for the others.
TEST(ReportsAfterReading, TheCheckStarQualityLeavesPointsWithoutACheckValueOut) {
    Reader r;
    r.host.setCurrentFolder(r.folder.path());
    r.host.answerFileDialog({r.write("HER_AR.csv", kCatalinaText)});
    r.run(kOpenCss);
    r.host.answerFileDialog(
        {r.write("ext.txt", "#TYPE=EXTENDED\n#DELIM=,\n"
                            "HER AR,2453467.5,14.6,0.01,TG,NO,STD,ENSEMBLE,na,K1,12.1,1,na,X,n\n"
                            "HER AR,2453467.6,14.7,0.01,TG,NO,STD,ENSEMBLE,na,K1,12.3,1,na,X,n\n")});
    r.run(kOpenAavsoExtended);
    ASSERT_EQ(r.view().m_nPoints, 4);
    r.view().m_iStar = 1; // the row the reader fills with KMAG
    r.view().m_strDefaultDir = r.folder.path() + "reports/any.txt";
    r.folder.write("reports/keep", "");
    const std::size_t shown = r.messages().size();
    r.run(kBavAavsoLightCurve);
    std::string quality;
    for (const auto& [text, caption] : r.messagesFrom(shown))
        if (text.find("Quality check-star") != std::string::npos) quality = text;
    EXPECT_NE(quality.find("magG= 12.200"), std::string::npos) << quality;
}

// The nights of a star collected in one report file (the averaged report answered Yes, also behind a light-curve
// export, and "BAV-Report ADD") exist nowhere else: a new report of one of them that would empty that file asks first.
// No writes nothing, Yes writes the one night.
TEST(ReportsAfterReading, AReportFileThatHoldsOtherNightsIsReplacedOnlyWhenTheUserSaysSo) {
    const char* kAppend = "Ergebnis an Datei anhängen?";
    struct Case {
        const char* what;
        int report;
        int add;
        bool addAsksAppend;    // the further night is appended by Yes to that question
        bool reportAsksAppend; // the report of the first night again asks to append: No
        const char* pattern;
    };
    const Case cases[] = {
        {"averaged AAVSO report", kBavAavsoReportAverage, kBavAavsoReportAverage, true, true, "AB_*_HER_AR.txt"},
        {"BAV report", kBavReport, kBavReportAdd, false, false, "HER_AR_*_report.txt"},
        {"AAVSO light curve", kBavAavsoLightCurve, kBavAavsoReportAverage, true, false, "AB_*_HER_AR_.txt"},
    };
    std::string secondNight = import_test::ResultFileText(20000);
    for (std::size_t at; (at = secondNight.find("2024-03-15")) != std::string::npos;)
        secondNight.replace(at, 10, "2024-03-16");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfterResultFile r;
        const auto open = [&](const std::string& name, const std::string& text) {
            r.host.answerFileDialog({r.write(name, text)});
            r.run(kOpenResult);
            ASSERT_EQ(r.v.m_nPoints, 2);
        };
        // The answers in the order asked: append (0: not asked), then replace (0: not asked).
        const auto report = [&](int command, int append, int replace) {
            r.prepareReports();
            platform::copyText(r.v.m_szBavCode, sizeof r.v.m_szBavCode, "AB");
            platform::copyText(r.v.m_szFilter, sizeof r.v.m_szFilter, "TG");
            if (append != 0) r.host.answerMessage("", kAppend, append);
            if (replace != 0) r.host.answerMessage("Die Datei gibt es schon", "Datei ersetzen?", replace);
            r.run(command);
        };
        report(c.report, 0, 0);
        const std::string oneNight = r.report(c.pattern);
        ASSERT_EQ(oneNight.find("2460386"), std::string::npos) << oneNight;
        open("Result_b.txt", secondNight);
        report(c.add, c.addAsksAppend ? platform::IDYES : 0, 0);
        const std::string twoNights = r.report(c.pattern);
        ASSERT_NE(twoNights.find("2460386"), std::string::npos) << twoNights;
        const std::string exportFile = r.v.m_strExportFile, reportFile = r.v.m_szReportFile;

        open("Result_a.txt", import_test::ResultFileText(20000));
        const int again = c.reportAsksAppend ? platform::IDNO : 0;
        report(c.report, again, platform::IDNO);
        EXPECT_EQ(r.report(c.pattern), twoNights);
        EXPECT_EQ(r.v.m_strExportFile, exportFile);
        EXPECT_EQ(std::string(r.v.m_szReportFile), reportFile);

        report(c.report, again, platform::IDYES);
        EXPECT_EQ(r.report(c.pattern), oneNight);
    }
}

// The GEOS and minima-database commands in their window: reading by GCVS number, by name and by the tolerant
// search, adding to a list, the user's own timings, saving them to the database, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/oc_list_window.h"

using namespace orvane;
using platform::IDNO;
using platform::IDYES;

namespace {

constexpr char kDatabaseFile[] = "2455123.4567\t4\tV\tCCD\tBAVM 212 _min_\tAgt\t\t\r\n"
                                 "2455124.0001\t4\tV\tCCD\tBAVM 212 _max_\tAgt\t\t\r\n"
                                 "2455300.2500\t4\tV\tCCD\tBAVM 230 _min_\tAgt\t\t\r\n";

class DatabaseCommands : public testing::Test, protected testing_support::OCListWindow {
protected:
    DatabaseCommands() : OCListWindow("MINIMA_LcDB") {
        CPeriodView& v = view();
        v.m_dCatPeriod = 1.0;
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Agerer");
    }
    void EarlierList() {
        OCListWindow::EarlierList();
        CPeriodView& v = view();
        v.m_dGcvsPeriod = 2.5;
        v.m_dEpoch = 2440000.5;
        v.m_strOCSource.clear();
    }
    void ExpectEarlierList() {
        OCListWindow::ExpectEarlierList();
        const CPeriodView& v = view();
        EXPECT_EQ(v.m_dGcvsPeriod, 2.5); // what the look-up changed is put back
        EXPECT_EQ(v.m_dEpoch, 2440000.5);
        EXPECT_EQ(v.m_strLcdbFile, "");
    }
};

} // namespace

TEST_F(DatabaseCommands, GeosMaximaStartTheListAnew) {
    CPeriodView& v = view();
    EarlierList();
    v.m_nHJD = 0;
    v.m_nExtremaMax = 1;
    v.m_dJDMaximumHel = 2460100.25;
    const std::string path = folder.write("Result_RRLyr.csv", "\"HJD\";\"n\"\r\n\"2455123.4567\";\"1\"\r\n"
                                                              "\"2400000\";\"2\"\r\n\"2455200.5\";\"3\"\r\n");
    host.answerFileDialog({path});
    host.answerMessage("Soll es angezeigt werden?", "Ein Maximum/Minimum einer Lichtkurve wurde ermittelt", IDYES);
    ASSERT_TRUE(app.routeCommand(kOcReadGeos));
    host.verifyDone();
    EXPECT_EQ(Times(), (std::vector<double>{2460100.25, 2455123.4567, 2455200.5}));
    EXPECT_STREQ(v.m_szOCType[1], "max");
    EXPECT_EQ(v.m_dJDmin, 2455123.4567); // not the earlier list's
    EXPECT_EQ(v.m_dOCJDTo, 2460100.25);
    EXPECT_EQ(v.m_dPeriod, 0.8372);
    EXPECT_EQ(v.m_strGeosDir, folder.path());
    EXPECT_EQ(v.m_strOCSource, "Data from GEOS RR Lyr database (Le Borgne et al. 2007, A&A 476, 307)");
    EXPECT_EQ(v.m_nHJD, 0);
    EXPECT_EQ(v.m_bBRView, 1);

    // A star GCVS does not know is said so; the list is read all the same.
    v.m_strStarName = "Cyg V0426";
    host.answerFileDialog({path});
    host.answerMessage("Soll es angezeigt werden?", IDNO);
    host.answerMessage(" Star: Cyg |V0426  \n\n hint: enter star name in settings (shift s)",
                       "Star not found in GCVS, no period", 1);
    ASSERT_TRUE(app.routeCommand(kOcReadGeos));
    host.verifyDone();
    EXPECT_EQ(Times(), (std::vector<double>{2455123.4567, 2455200.5}));
    EXPECT_EQ(v.m_dJDMaximumHel, 2460100.25);
}

TEST_F(DatabaseCommands, GeosRefusalsChangeNothing) {
    EarlierList();
    host.answerFileDialog({folder.file("gone.csv")}).answerMessage("gone.csv", "File existiert nicht", 1);
    ASSERT_TRUE(app.routeCommand(kOcReadGeos));
    const std::string header = folder.write("Result_x.csv", "\"HJD\"\r\n\"2300000.5\"\r\n");
    host.answerFileDialog({header}).answerMessage("In der Datei wurde keine Zeit gefunden.", header, 1);
    ASSERT_TRUE(app.routeCommand(kOcReadGeos));
    host.verifyDone();
    ExpectEarlierList();
}

TEST_F(DatabaseCommands, DatabaseByNumberByNameAndByTolerantSearch) {
    CPeriodView& v = view();
    folder.write("MINIMA_LcDB/100001.txt", std::string("PER= 0.5 EPO= 2450000\r\n") + kDatabaseFile);
    folder.write("MINIMA_LcDB/CygV0426.txt", "2455500.5\t_min_\r\n");
    folder.write("MINIMA_LcDB/LyrV0426.txt", "2455600.5\t_min_\r\n2455601.5\r\n");

    // By the GCVS number: the catalogue's period stays, the file's epoch is not taken over one.
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.verifyDone();
    EXPECT_EQ(Times(), (std::vector<double>{2455123.4567, 2455124.0001, 2455300.25}));
    EXPECT_STREQ(v.m_szOCType[0], "MIN");
    EXPECT_STREQ(v.m_szOCType[1], "MAX");
    EXPECT_EQ(v.m_dPeriod, 0.8372);
    EXPECT_DOUBLE_EQ(v.m_dEpoch, 2442852.9301); // the catalogue's reduced epoch as a full JD
    EXPECT_EQ(v.m_strLcdbFile, folder.file("MINIMA_LcDB/100001.txt"));
    EXPECT_EQ(v.m_strOCSource, "Data from BAV-LkDB ");
    EXPECT_EQ(v.m_nOCTimeBase, 1);

    // By name when GCVS does not know the star; added to the list shown.
    v.m_strStarName = "Cyg V0426";
    host.answerMessage("Star not found in GCVS, no period\n'Cyg |V0426 ' is star name in settings",
                       "Search file directly?", IDYES);
    host.answerMessage("Sollen die LkDB-Daten zu den \nbereits gelesenen Daten hinzugefügt werden?", "Cyg V0426",
                       IDYES);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.verifyDone();
    EXPECT_EQ(Times(), (std::vector<double>{2455123.4567, 2455124.0001, 2455300.25, 2455500.5}));
    EXPECT_EQ(v.m_dJDmin, 2455123.4567);
    EXPECT_EQ(v.m_dJDmax, 2455500.5);

    // "?" stands for any constellation in the tolerant search; the file chosen names the star. No to adding
    // starts the list and its range anew.
    v.m_strStarName = "??? V0426";
    host.answerMessage("Star not found in GCVS", "Search file directly?", IDYES);
    host.answerMessage(folder.file("MINIMA_LcDB/???V0426.txt"),
                       "File is not in DataBase.  Continue with tolerant search?", IDYES);
    host.answerMessage("CygV0426.txt", "Open this file. OK?", IDNO);
    host.answerMessage("LyrV0426.txt", "Open this file. OK?", IDYES);
    host.answerMessage("Sollen die LkDB-Daten", "Lyr V0426", IDNO);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.verifyDone();
    EXPECT_EQ(v.m_strStarName, "Lyr V0426");
    EXPECT_EQ(Times(), (std::vector<double>{2455600.5, 2455601.5}));
    EXPECT_EQ(v.m_dJDmin, 2455600.5);
    EXPECT_EQ(v.m_dJDmax, 2455601.5);
    EXPECT_EQ(v.m_strLcdbFile, folder.file("MINIMA_LcDB/LyrV0426.txt"));
}

// A Blazhko term set for the list shown before belongs to that list: a new list, whose times lie on the
// catalogue elements, is drawn on one line without it. A list added to keeps the term.
TEST_F(DatabaseCommands, ANewListStartsWithoutTheBlazhkoTermOfTheListBefore) {
    CPeriodView& v = view();
    std::string tom = "BAV TOM export\n", geos = "\"HJD\";\"n\"\r\n", column = "x\r\nhjd\r\n", lcdb;
    for (int k = 15000; k < 15100; k += 10) {
        const std::string t = platform::format("%.4f", 2442852.9301 + k * 0.8372);
        tom += testing_support::TomLine("Cyg", "V0425", "min", t, "") + "\n";
        geos += "\"" + t + "\";\"1\"\r\n";
        column += t + "\r\n";
        lcdb += t + "\t_min_\r\n";
    }
    folder.write("TOM/BAVD_MM_TOM.txt", tom);
    folder.write("MINIMA_LcDB/100001.txt", lcdb);
    const std::string geosFile = folder.write("Result_V0425.csv", geos);
    const std::string columnFile = folder.write("minima.txt", column);
    struct Case {
        const char* name;
        int command;
        std::function<void()> script;
        bool added; // to the list shown
    };
    const Case cases[] = {
        {"TOM", kOcReadTom, [] {}, false},
        {"GEOS", kOcReadGeos, [&] { host.answerFileDialog({geosFile}); }, false},
        {"database", kOcReadLcdb, [] {}, false},
        {"column file", kOcReadJDFirst,
         [&] {
             host.answerMessage("Erste Zeile wird überlesen", "B-R-Diagramm Datenstrukur", 1);
             host.answerFileDialog({columnFile});
             v.m_dPeriod = 0.8372; // the reader takes the first time as the epoch
         },
         false},
        {"database added", kOcReadLcdb,
         [&] {
             EarlierList();
             host.answerMessage("Sollen die LkDB-Daten", "Cyg V0425", IDYES);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.m_bBRView = 0;
        v.m_nOCCount = 0;
        v.m_dBlazhkoAmp = 0.2; // set for the list before, with its Blazhko search
        v.m_dBlazhkoPeriod = 50;
        v.m_dBlazhkoPhase = 1.0;
        v.m_nBlazhkoMode = 1;
        c.script();
        ASSERT_TRUE(app.routeCommand(c.command));
        host.verifyDone();
        EXPECT_EQ(v.m_dBlazhkoAmp, c.added ? 0.2 : 0.0);
        EXPECT_EQ(v.m_dBlazhkoPeriod, 50); // kept for the next search
        if (c.added) continue;
        ASSERT_EQ(v.m_nOCCount, 10);
        for (int i = 0; i < v.m_nOCCount; ++i) EXPECT_EQ(v.m_nOCPlot[1][i], 400) << i;
        EXPECT_NEAR(v.m_dOCScatter, 0, 1e-6);
    }
}

// Adding to a list brings back the entries a window switched off, not those the user deleted.
TEST_F(DatabaseCommands, AddingToAListKeepsTheEntriesDeletedFromIt) {
    CPeriodView& v = view();
    folder.write("MINIMA_LcDB/100001.txt", kDatabaseFile);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.answerMessage("Index=1 ", "Klick-Datum Punkt löschen?", IDYES);
    app.mouseInput(v, platform::MouseInput::RButtonDown, platform::MK_RBUTTON, {v.m_nOCPlot[0][1], v.m_nOCPlot[1][1]});
    host.answerMessage("Sollen die LkDB-Daten zu den \nbereits gelesenen Daten hinzugefügt werden?", "Cyg V0425",
                       IDYES);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.verifyDone();
    EXPECT_EQ(Times(),
              (std::vector<double>{2455123.4567, -2455124.0001, 2455300.25, 2455123.4567, 2455124.0001, 2455300.25}));
    EXPECT_EQ(v.m_dOCJDFrom, 2455123.4567);
    EXPECT_EQ(v.m_dOCJDTo, 2455300.25);
}

TEST_F(DatabaseCommands, DatabaseRefusalsChangeNothing) {
    CPeriodView& v = view();
    struct Case {
        const char* name;
        const char* starName;
        std::vector<std::pair<std::string, int>> answers; // caption, answer
        const char* finalCaption;                         // a message that ends the command
    };
    const Case cases[] = {
        {"No to the search by name", "Cyg V0426", {{"Search file directly?", IDNO}}, nullptr},
        {"No to the tolerant search",
         "Cyg V0426",
         {{"Search file directly?", IDYES}, {"Continue with tolerant search?", IDNO}},
         nullptr},
        {"nothing accepted",
         "Cyg V0426",
         {{"Search file directly?", IDYES}, {"Continue with tolerant search?", IDYES}, {"Open this file. OK?", IDNO}},
         "NOT FOUND"},
    };
    folder.write("MINIMA_LcDB/xCygV0426.txt", "2455500.5\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlierList();
        v.m_strStarName = c.starName;
        for (const auto& [caption, answer] : c.answers) host.answerMessage("", caption, answer);
        if (c.finalCaption) host.answerMessage("", c.finalCaption, 1);
        ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
        host.verifyDone();
        ExpectEarlierList();
        EXPECT_EQ(v.m_strStarName, c.starName);
    }
    // A file without times.
    EarlierList();
    v.m_strStarName = "Cyg V0425";
    folder.write("MINIMA_LcDB/100001.txt", "PER= 0.5\r\n");
    host.answerMessage("In der Datei wurde keine Zeit gefunden.", folder.file("MINIMA_LcDB/100001.txt"), 1);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    host.verifyDone();
    ExpectEarlierList();
}

TEST_F(DatabaseCommands, OwnTimingsGoToTheDatabaseOnceAndReadBack) {
    CPeriodView& v = view();
    const std::string path = folder.write("MINIMA_LcDB/100001.txt", kDatabaseFile);
    v.m_nExtremaMax = 1; // the settings report both kinds
    v.m_nExtremaMin = 1;
    v.m_dJDMaximumHel = 2460100.25;
    v.m_dJDMinimumHel = 2460100.6789;

    // Nothing read yet: nothing to save to.
    ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
    host.verifyDone();

    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    EXPECT_EQ(Times(), (std::vector<double>{2460100.25, 2460100.6789, 2455123.4567, 2455124.0001, 2455300.25}));
    EXPECT_STREQ(v.m_szOCType[0], "MAXp");
    EXPECT_STREQ(v.m_szOCType[1], "MINp");

    host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDNO);
    ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
    EXPECT_EQ(platform::readWholeFile(path), kDatabaseFile);

    const std::string saved = std::string(kDatabaseFile) + "2460100.6789\t4\tX\tX\tAgerer private\tMINp\t\t\r\n" +
                              "2460100.2500\t4\tX\tX\tAgerer private\tMAXp\t\t\r\n";
    for (int round = 0; round < 2; ++round) {
        host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDYES);
        ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
        host.verifyDone();
        EXPECT_EQ(platform::readWholeFile(path), saved) << round;
    }

    // Read back without own timings, the saved ones are entries of the file.
    v.m_dJDMaximumHel = v.m_dJDMinimumHel = 0;
    v.m_bBRView = 0;
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    EXPECT_EQ(Times(), (std::vector<double>{2455123.4567, 2455124.0001, 2455300.25, 2460100.6789, 2460100.25}));

    // A database file that cannot be written is said so.
    v.m_strLcdbFile = folder.file("gone/100001.txt");
    v.m_dJDMinimumHel = 2460100.6789;
    host.answerMessage("gone/100001.txt", "Neues MinMax in Datenbak speichern?", IDYES);
    host.answerMessage("No such file or directory", "Fehler: File konnte nicht geöffnet werden", 1);
    ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
    host.verifyDone();
}

// The file chosen in the tolerant search is of the star searched for: a timing of that star stays the user's own,
// goes in front of the list and may be saved to the file.
TEST_F(DatabaseCommands, ATimingKeepsItsStarThroughTheTolerantSearch) {
    CPeriodView& v = view();
    const std::string path = folder.write("MINIMA_LcDB/CygV0426.txt", "2455500.5\t_min_\r\n");
    v.m_strStarName = "??? V0426";
    v.m_strTimingStar = "??? V0426";
    v.m_dJDMinimumHel = 2460200.445;
    host.answerMessage("Star not found in GCVS", "Search file directly?", IDYES);
    host.answerMessage("???V0426.txt", "File is not in DataBase.  Continue with tolerant search?", IDYES);
    host.answerMessage("CygV0426.txt", "Open this file. OK?", IDYES);
    ASSERT_TRUE(app.routeCommand(kOcReadLcdb));
    EXPECT_EQ(v.m_strStarName, "Cyg V0426");
    EXPECT_EQ(Times(), (std::vector<double>{2460200.445, 2455500.5}));
    EXPECT_STREQ(v.m_szOCType[0], "MINp");
    host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDNO);
    ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
    host.verifyDone();
}

// Only the kinds the settings report are own timings: a maximum that was timed along the way (the error estimate
// times both) is neither put in front of the list nor saved while the settings report minima only.
TEST(DatabaseCommandsKinds, OnlyTheKindsTheSettingsReportAreReadAndSaved) {
    struct Case {
        const char* name;
        int extremaMax, extremaMin;
        std::vector<std::string> labels; // of the own timings in front of the list, and of the saved records
    };
    const Case cases[] = {
        {"minima", 0, 1, {"MINp"}},
        {"secondary minima", 0, 2, {"MINp"}},
        {"maxima", 1, 0, {"MAXp"}},
        {"both", 1, 1, {"MAXp", "MINp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OCListWindow w("MINIMA_LcDB");
        CPeriodView& v = w.view();
        v.m_dCatPeriod = 1.0;
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Agerer");
        const std::string path = w.folder.write("MINIMA_LcDB/100001.txt", kDatabaseFile);
        v.m_nExtremaMax = c.extremaMax;
        v.m_nExtremaMin = c.extremaMin;
        v.m_dJDMaximumHel = 2460100.25;
        v.m_dJDMinimumHel = 2460100.6789;
        ASSERT_TRUE(w.app.routeCommand(kOcReadLcdb));
        std::vector<std::string> front;
        for (int i = 0; i < v.m_nOCCount; ++i)
            if (std::string(v.m_szOCType[i]).back() == 'p') front.push_back(v.m_szOCType[i]);
        EXPECT_EQ(front, c.labels);

        w.host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDYES);
        ASSERT_TRUE(w.app.routeCommand(kOcSaveLcdb));
        w.host.verifyDone();
        std::string saved = kDatabaseFile;
        for (const std::string& label : {std::string("MINp"), std::string("MAXp")}) {
            if (std::find(c.labels.begin(), c.labels.end(), label) == c.labels.end()) continue;
            saved += platform::format("%.4f\t4\tX\tX\tAgerer private\t%s\t\t\r\n",
                                      label == "MINp" ? 2460100.6789 : 2460100.25, label.c_str());
        }
        EXPECT_EQ(platform::readWholeFile(path), saved);
    }
}

TEST_F(DatabaseCommands, SaveOnAFullDiskLeavesTheDatabaseAndTheNextSaveWritesTheRecordOnce) {
    CPeriodView& v = view();
    const std::string path = folder.write("MINIMA_LcDB/100001.txt", kDatabaseFile);
    v.m_strLcdbFile = path;
    v.m_dJDMinimumHel = 2460100.6789;
    {
        testing_support::FileSizeLimit fullDisk(std::string(kDatabaseFile).size() + 10);
        host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDYES);
        host.answerMessage("File too large", "Fehler: File konnte nicht geschrieben werden", 1);
        ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
        host.verifyDone();
    }
    EXPECT_EQ(platform::readWholeFile(path), kDatabaseFile);

    host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDYES);
    ASSERT_TRUE(app.routeCommand(kOcSaveLcdb));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(path),
              std::string(kDatabaseFile) + "2460100.6789\t4\tX\tX\tAgerer private\tMINp\t\t\r\n");
}

// The finders time on the curve's own times. On the geocentric sample (with the star's coordinates) the minimum
// that "Find Minima" shows goes into the database as its heliocentric time; without coordinates the save says
// why it writes no record instead of writing the geocentric time as heliocentric.
TEST(DatabaseCommandsOnTheSample, AFinderMinimumOfGeocentricDataIsSavedHeliocentric) {
    for (const bool coordinates : {true, false}) {
        SCOPED_TRACE(coordinates);
        testing_support::OCListWindow w("MINIMA_LcDB");
        CPeriodView& v = w.view();
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Agerer");
        const std::string sample = w.folder.file("Result_Cyg_SynEA_2024-08-10.txt");
        std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt", sample);
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_EQ(v.m_nHJD, 0);
        if (!coordinates) v.m_nRAh = 0, v.m_fRAmin = 0, v.m_fDEdeg = 0;
        w.host.answerDialog(135,
                            {platform::DialogStep::setText(1080, "12.0 14.0 -1 1.0 10"), platform::DialogStep::ok()});
        ASSERT_TRUE(w.app.routeCommand(kFindMinima));
        ASSERT_GE(v.m_nMinFound, 1);
        const double found = v.m_dFoundMinJD[1];
        EXPECT_EQ(v.m_dJDMinimum, found);
        if (coordinates) {
            EXPECT_NEAR(v.m_dJDMinimumHel, v.HeliocentricJD(found), 1e-9);
            EXPECT_GT(std::fabs(v.m_dJDMinimumHel - found), 4 / 1440.0);
        } else {
            EXPECT_EQ(v.m_dJDMinimumHel, 0);
        }

        const std::string path = w.folder.write("MINIMA_LcDB/CygSynEA.txt", kDatabaseFile);
        w.host.answerMessage("Star not found in GCVS", "Search file directly?", IDYES);
        ASSERT_TRUE(w.app.routeCommand(kOcReadLcdb));
        ASSERT_EQ(v.m_strLcdbFile, path);
        w.host.answerMessage(path, "Neues MinMax in Datenbak speichern?", IDYES);
        if (!coordinates)
            w.host.answerMessage("hat keine heliozentrische Zeit: die Daten sind geozentrisch", "Nicht gespeichert", 1);
        ASSERT_TRUE(w.app.routeCommand(kOcSaveLcdb));
        w.host.verifyDone();
        const std::string expected =
            coordinates ? std::string(kDatabaseFile) +
                              platform::format("%.4f\t4\tX\tX\tAgerer private\tMINp\t\t\r\n", v.m_dJDMinimumHel)
                        : std::string(kDatabaseFile);
        EXPECT_EQ(platform::readWholeFile(path), expected);
    }
}

// A timing belongs to the star of its curve: it goes neither into the database file nor into the list of another
// star, whether that database was read before the curve or after the star name was changed.
TEST(DatabaseCommandsOfTwoStars, ATimingGoesOnlyIntoTheDatabaseOfItsOwnStar) {
    for (const bool databaseFirst : {true, false}) {
        SCOPED_TRACE(databaseFirst ? "database read, then a curve of another star" : "timing, then the star changed");
        testing_support::OCListWindow w("MINIMA_LcDB"); // star Cyg V0425, GCVS number 100001
        CPeriodView& v = w.view();
        const std::string path = w.folder.write("MINIMA_LcDB/100001.txt", kDatabaseFile);
        if (databaseFirst) {
            ASSERT_TRUE(w.app.routeCommand(kOcReadLcdb));
        }

        // A minimum of Cyg SynEA, from its result file.
        w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_EQ(v.m_strStarName, "Cyg SynEA");
        w.host.answerDialog(135,
                            {platform::DialogStep::setText(1080, "12.0 14.0 -1 1.0 10"), platform::DialogStep::ok()});
        ASSERT_TRUE(w.app.routeCommand(kFindMinima));
        ASSERT_GT(v.m_dJDMinimumHel, 2460000);

        if (databaseFirst) {
            w.host.answerMessage("Die Zeitbestimmung gehört zu Stern Cyg SynEA, die Datenbank zu Cyg V0425",
                                 "Nicht gespeichert", 1);
            ASSERT_TRUE(w.app.routeCommand(kOcSaveLcdb));
        } else {
            v.m_strStarName = "Cyg V0425"; // as the settings dialog sets it
            ASSERT_TRUE(w.app.routeCommand(kOcReadLcdb));
            EXPECT_EQ(w.Times(), (std::vector<double>{2455123.4567, 2455124.0001, 2455300.25}));
        }
        w.host.verifyDone();
        EXPECT_EQ(platform::readWholeFile(path), kDatabaseFile);
    }
}

// The TOM and GEOS lists, as the database list, offer a timing only to the list of its own star.
TEST_F(DatabaseCommands, TomAndGeosListsOfferOnlyATimingOfTheirStar) {
    CPeriodView& v = view();
    folder.write("TOM/BAVD_MM_TOM.txt", testing_support::TomLine("Cyg", "V0425", "min", "2455100.5", "") + "\n");
    const std::string geos = folder.write("Result_V0425.csv", "\"HJD\";\"n\"\r\n\"2455100.5\";\"1\"\r\n");
    struct Case {
        const char* name;
        int command;
        const char* question;
        const char* timingStar;
    };
    const Case cases[] = {
        {"TOM, timing of another star", kOcReadTom, "Soll es anzeigen werden?", "Cyg V0426"},
        {"TOM, timing of this star", kOcReadTom, "Soll es anzeigen werden?", "CYG V0425"},
        {"GEOS, timing of another star", kOcReadGeos, "Soll es angezeigt werden?", "Cyg V0426"},
        {"GEOS, timing of this star", kOcReadGeos, "Soll es angezeigt werden?", "CYG V0425"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool own = std::string(c.timingStar) == "CYG V0425";
        v.m_nExtremaMax = 1;
        v.m_dJDMaximumHel = 2460100.5;
        v.m_strTimingStar = c.timingStar;
        v.m_bBRView = 0;
        if (c.command == kOcReadGeos) host.answerFileDialog({geos});
        if (own) host.answerMessage(c.question, IDYES);
        ASSERT_TRUE(app.routeCommand(c.command));
        host.verifyDone();
        const std::vector<double> expected =
            own ? std::vector<double>{2460100.5, 2455100.5} : std::vector<double>{2455100.5};
        EXPECT_EQ(Times(), expected);
    }
}

/*
 * Tests of the settings dialog SET_Lichtkurve, each driven through a TestHost instead of a real
 * window. A test fills the dialog object's fields, queues answers for the message boxes and file
 * dialogs it expects, and scripts the modal dialog with DialogStep clicks, text entries, leaves,
 * checks and OK or Cancel. It then calls runModal and checks the values taken over into the
 * object, the files left in a scratch folder, or both. Answers must be queued before runModal,
 * because the steps and the questions they raise are played during that single call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/files/settings_files.h"
#include "orvane/workspace/settings_dialog.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

// Key under which every test queues its scripted steps, so runModal(d) finds them when the dialog
// opens.
constexpr int kDialog = 131;

// Values within the dialog's ranges, with a maximum wanted, so that OK closes it without a question.
void AcceptableOnOk(SET_Lichtkurve& d) {
    d.m_nFourierOrder = 3;
    d.m_nMovingAverage = 5;
    // Without m_bMaximum, OK first asks whether to go back, as
    // OkWithoutAnExtremumAsksAndYesKeepsTheDialogOpen shows. Setting it keeps that question out of
    // every test that calls this.
    d.m_bMaximum = 1;
}

} // namespace

TEST(SettingsDialog, HandlersOfChannelsUnitsCameraAndComments) {
    TestHost host;
    SET_Lichtkurve d;
    // The first click of 1036 puts "TB" into field 1032 and the second empties it, so the "RGB"
    // set here ends as "" in m_strFilter.
    d.m_strFilter = "RGB";
    d.m_nErrUnit = 0;
    // Starting in unit 0 with max 5 and min 7, the alternating clicks of 1063 and 1062 convert
    // both errors there and back twice. Both therefore end at their starting values within 1e-4,
    // and the unit ends back at 0.
    d.m_fErrMax = 5;
    d.m_fErrMin = 7;
    d.m_nFourierOrder = 3;
    d.m_nMovingAverage = 5;
    d.m_strMiniMaxComment.clear();
    d.m_strReportComment = "  Comment Report-File";
    d.m_bMaximum = 1;
    // "QHY8 " left in 1058 leaves field 1064 empty, while "Atik 4021" fills the chip size and
    // binning checked after OK. "11,25" typed into 1027 arrives as 11.25 in m_fCompMag[0], so the
    // comma is read as a decimal point.
    host.answerDialog(kDialog, {DialogStep::click(1036),
                                DialogStep::run([](platform::Dialog& dlg) { EXPECT_EQ(dlg.itemText(1032), "TB"); }),
                                DialogStep::click(1036), // twice: empty, whatever it held before
                                DialogStep::click(1063), DialogStep::click(1062), DialogStep::click(1063),
                                DialogStep::click(1062), DialogStep::setText(1058, "QHY8 "), DialogStep::leave(1058),
                                DialogStep::run([](platform::Dialog& dlg) { EXPECT_EQ(dlg.itemText(1064), ""); }),
                                DialogStep::setText(1058, "Atik 4021"), DialogStep::leave(1058),
                                DialogStep::setText(1027, "11,25"), DialogStep::leave(1027), DialogStep::ok()});
    EXPECT_EQ(host.runModal(d), platform::IDOK);
    EXPECT_EQ(d.m_strFilter, "");
    EXPECT_NEAR(d.m_fErrMax, 5.0f, 1e-4);
    EXPECT_NEAR(d.m_fErrMin, 7.0f, 1e-4);
    EXPECT_EQ(d.m_nErrUnit, 0);
    EXPECT_EQ(d.m_strChipSize, "15,2 x 15,2 mm");
    EXPECT_EQ(d.m_strBinning, "2 x 2");
    EXPECT_FLOAT_EQ(d.m_fCompMag[0], 11.25f);
    EXPECT_EQ(d.m_strMiniMaxComment, ""); // the placeholder of an empty comment goes again
    EXPECT_EQ(d.m_strReportComment, "");
    host.verifyDone();
}

TEST(SettingsDialog, SavesWriteNothingWhenDeclinedOrRefused) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() + "userFiles");
    std::filesystem::create_directories(folder.path() + "starFiles");
    TestHost host;
    SET_Lichtkurve d;
    d.m_strProgramDir = folder.path();
    d.m_strStarName = "Cyg SynEA";
    d.m_strCamera = "a/b";
    d.m_strObserver = "..";
    d.m_strLocation = "Ort";
    d.m_strBavCode = "ABC";
    AcceptableOnOk(d);
    d.m_strStarFilePath = folder.path() + "starFiles/"; // a folder, as the settings file keeps it
    // The answers follow the order in which the clicks are expected to ask. The camera name "a/b"
    // and the observer ".." are each refused with an Abbruch message. The first star save is
    // answered No and its file dialog declined; the second star save is answered Yes.
    host.answerMessage("Kameraname", "Abbruch", platform::IDOK);
    host.answerMessage("Text enthält", "Abbruch", platform::IDOK);
    host.answerMessage("anderen Dateinamen", "Stern-Datei wird gespeichert", platform::IDNO);
    host.answerFileDialog({}); // declined
    host.answerMessage("starFiles/Cyg SynEA.star", "Stern-Datei wird gespeichert", platform::IDYES);
    host.answerDialog(kDialog, {DialogStep::click(1087), DialogStep::click(1099), DialogStep::click(1084),
                                DialogStep::click(1084), DialogStep::ok()});
    host.runModal(d);
    // Neither refused save wrote into userFiles. The star folder holds exactly one file, the one
    // from the Yes answer.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "userFiles"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "starFiles/Cyg SynEA.star"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + "starFiles"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(d.m_strBavName, ""); // marked "_" in the file only
    host.verifyDone();
}

TEST(SettingsDialog, CameraAndObserverFilesAreReadIntoTheFieldsWithTheirMessages) {
    struct Case {
        const char* name;
        int button;
        const char* file;
        std::vector<std::string> captions;
        int field;
        const char* value; // of the field after reading
    };
    // Each case answers the file dialog with the written file and answers one message per caption,
    // with that file's path in the message text. The case's field is checked while the dialog is
    // still open, and OK closes it. The observer case shows the [Beobachter2] abbreviation "MAX"
    // in 1097.
    const Case cases[] = {
        {"camera",
         1086,
         "[Camera]\nName=QHY8L\nChipsize=c\nPixelabstand=p\nBinning=1 x 1\nISO=100\n[Telescope]\nName=C8\n"
         "Brennweite=2000 mm\n",
         {"Camera-Datei wird gelesen"},
         1054,
         "2000 mm"},
        {"camera without its telescope",
         1086,
         "[Camera]\nName=QHY8L\nChipsize=c\nPixelabstand=p\nBinning=1 x 1\nISO=100\n",
         {"Camera-Datei wird gelesen", "Daten sind unvollständig, leere Felder"},
         1053,
         ""},
        {"observer",
         1098,
         "[Beobachter]\nName=Erika\nOrt=Berlin\nKurzel=MUS\n[Beobachter2]\nName=Max\nKurzel=MAX\n",
         {"Observer-Datei wird gelesen"},
         1097,
         "MAX"},
        {"observer without a location",
         1098,
         "[Beobachter]\nName=Erika\nKurzel=MUS\n",
         {"Observer-Datei wird gelesen", "Daten sind unvollständig"},
         1069,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TestHost host;
        SET_Lichtkurve d;
        d.m_strProgramDir = folder.path();
        d.m_strTelescope = "old telescope";
        d.m_strLocation = "old location";
        AcceptableOnOk(d);
        const std::string path = folder.write("userFiles/mine.x", c.file);
        host.answerFileDialog({path});
        // The captions are queued in the order listed, so an incomplete file is expected to give
        // the reading notice first and the incompleteness message second.
        for (const std::string& caption : c.captions) host.answerMessage(path, caption, platform::IDOK);
        const std::string field = c.value;
        host.answerDialog(kDialog, {DialogStep::click(c.button), DialogStep::run([&](platform::Dialog& dlg) {
                                        EXPECT_EQ(dlg.itemText(c.field), field);
                                    }),
                                    DialogStep::ok()});
        EXPECT_EQ(host.runModal(d), platform::IDOK);
        host.verifyDone();
        // Exactly one file dialog must open, in userFiles/ under m_strProgramDir, with "*.cam" for
        // button 1086 and "*.obs" for the observer button.
        ASSERT_EQ(host.fileDialogs().size(), 1u);
        EXPECT_EQ(host.fileDialogs()[0].initialFolder, folder.path() + "userFiles/");
        EXPECT_EQ(host.fileDialogs()[0].initialName, c.button == 1086 ? "*.cam" : "*.obs");
    }
}

// Cancel in the file dialog of a "read" button says nothing and leaves every field as it was.
TEST(SettingsDialog, ACancelledReadSaysNothing) {
    const int readButtons[] = {1086, 1098, 1085}; // camera, observer, star
    for (const int button : readButtons) {
        SCOPED_TRACE(button);
        ScratchFolder folder;
        TestHost host;
        SET_Lichtkurve d;
        d.m_strProgramDir = folder.path();
        d.m_strStarName = "Cyg SynEA";
        d.m_strTelescope = "C8";
        d.m_strObserver = "Erika";
        d.m_fCompMag[0] = 11.2f;
        AcceptableOnOk(d);
        // An empty answer list stands for a cancelled file dialog. No message is queued, so
        // messages() must stay empty after the run.
        host.answerFileDialog({});
        host.answerDialog(kDialog, {DialogStep::click(button), DialogStep::ok()});
        EXPECT_EQ(host.runModal(d), platform::IDOK);
        host.verifyDone();
        EXPECT_TRUE(host.messages().empty());
        EXPECT_EQ(d.m_strTelescope, "C8");
        EXPECT_EQ(d.m_strObserver, "Erika");
        EXPECT_FLOAT_EQ(d.m_fCompMag[0], 11.2f);
        // The star button 1085, once cancelled, leaves m_strStarFilePath at its default, which is
        // empty.
        EXPECT_EQ(d.m_strStarFilePath, "");
    }
}

TEST(SettingsDialog, FilesSaveWithEmptyFieldsButNotWithoutTheNameThatNamesThem) {
    struct Case {
        const char* name;
        std::string observer, location, code, camera, star;
        int button;
        std::pair<std::string, std::string> message; // text and caption parts
        const char* file;                            // written into userFiles or starFiles; nullptr: none
    };
    // The observer file name joins name, location and code with underscores, so an empty location
    // and code give "Erika__.obs". The two cases without a name answer the empty-name refusal and
    // write nothing.
    const Case cases[] = {
        {"observer",
         "Erika",
         "Berlin",
         "MUS",
         "",
         "",
         1099,
         {"Erika_Berlin_MUS.obs", "Observer-Datei wird gespeichert"},
         "userFiles/Erika_Berlin_MUS.obs"},
        {"observer without location and abbreviation",
         "Erika",
         "",
         "",
         "",
         "",
         1099,
         {"userFiles/Erika__.obs", "Observer-Datei wird gespeichert"},
         "userFiles/Erika__.obs"},
        {"camera without a name", "", "", "", "", "", 1087, {"Kameraname ist leer", "Abbruch"}, nullptr},
        {"star without a name", "", "", "", "", "", 1084, {"Sternname ist leer", "Abbruch"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        std::filesystem::create_directories(folder.path() + "userFiles");
        std::filesystem::create_directories(folder.path() + "starFiles");
        TestHost host;
        SET_Lichtkurve d;
        d.m_strProgramDir = folder.path();
        d.m_strObserver = c.observer;
        d.m_strLocation = c.location;
        d.m_strBavCode = c.code;
        d.m_strCamera = c.camera;
        d.m_strStarName = c.star;
        AcceptableOnOk(d);
        // Only one message is queued per case: the save notice for the observer cases, or the
        // refusal when no name is given.
        host.answerMessage(c.message.first, c.message.second, platform::IDOK);
        host.answerDialog(kDialog, {DialogStep::click(c.button), DialogStep::ok()});
        host.runModal(d);
        host.verifyDone();
        const std::size_t files = std::distance(std::filesystem::recursive_directory_iterator(folder.path()),
                                                std::filesystem::recursive_directory_iterator());
        EXPECT_EQ(files, c.file ? 3u : 2u); // the two folders and the file
        if (!c.file) continue;
        // Reading the written observer file back must give the same name, location and code, empty
        // ones included. Empty fields therefore survive the round trip.
        ObserverFileFields read;
        EXPECT_EQ(ReadObserverFile(folder.file(c.file), read).outcome, SettingsFileRead::Read);
        EXPECT_EQ(read.name, c.observer);
        EXPECT_EQ(read.location, c.location);
        EXPECT_EQ(read.code, c.code);
    }
}

TEST(SettingsDialog, ButtonsAndFieldsThatSetOtherValues) {
    struct Case {
        const char* name;
        std::function<void(SET_Lichtkurve&)> setUp;
        std::vector<DialogStep> steps; // OK follows
        std::function<void(const SET_Lichtkurve&)> after;
    };
    // Worked values: with no type and a period of 0.0005, only the epoch is appended to "note".
    // AnzBereich takes 2459003.75 − 2459000.25 = 3.5. Two x2 clicks turn 0.3125 into 0.3125 × 4 =
    // 1.25.
    const Case cases[] = {
        {"type, period and epoch into the comment",
         [](SET_Lichtkurve& d) {
             d.m_strType = "EA";
             d.m_dCatPeriod = 0.5;
             d.m_dCatEpoch = 2459000.5;
         },
         {DialogStep::click(1094)},
         [](const SET_Lichtkurve& d) {
             EXPECT_EQ(d.m_strMiniMaxComment, "#TYP=EA  #PER= 0.500000 #EPO= 2459000.500000");
         }},
        {"no type and no usable period: the comment keeps its text",
         [](SET_Lichtkurve& d) {
             d.m_strMiniMaxComment = "note";
             d.m_dCatPeriod = 0.0005;
             d.m_dCatEpoch = 2459000.5;
         },
         {DialogStep::click(1094)},
         [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_strMiniMaxComment, "note #EPO= 2459000.500000"); }},
        {"AnzBereich: the span of the data",
         [](SET_Lichtkurve& d) {
             d.m_dJDmin = 2459000.25;
             d.m_dJDmax = 2459003.75;
         },
         {DialogStep::click(1082)},
         [](const SET_Lichtkurve& d) { EXPECT_NEAR(d.m_dFourierPeriod, 3.5, 1e-9); }},
        {"x2",
         [](SET_Lichtkurve& d) { d.m_dFourierPeriod = 0.3125; },
         {DialogStep::click(1083), DialogStep::click(1083)},
         [](const SET_Lichtkurve& d) { EXPECT_NEAR(d.m_dFourierPeriod, 1.25, 1e-9); }},
        {"leaving max Helligkeit fixes the range",
         [](SET_Lichtkurve&) {},
         {DialogStep::setText(1014, "11.5"), DialogStep::leave(1014)},
         [](const SET_Lichtkurve& d) {
             EXPECT_EQ(d.m_bFixedRange, 1);
             EXPECT_EQ(d.m_fPlotMagTop, 11.5f);
         }},
        {"leaving min Helligkeit fixes the range",
         [](SET_Lichtkurve&) {},
         {DialogStep::leave(1015)},
         [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_bFixedRange, 1); }},
    };
    // Each case builds a fresh host and dialog object, so no value carries over from one case to
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        SET_Lichtkurve d;
        AcceptableOnOk(d);
        c.setUp(d);
        std::vector<DialogStep> steps = c.steps;
        // OK is appended to every case's steps, so after() sees only what the dialog took over on
        // closing.
        steps.push_back(DialogStep::ok());
        host.answerDialog(kDialog, steps);
        EXPECT_EQ(host.runModal(d), platform::IDOK);
        c.after(d);
        host.verifyDone();
    }
}

TEST(SettingsDialog, OkWithoutAnExtremumAsksAndYesKeepsTheDialogOpen) {
    TestHost host;
    SET_Lichtkurve d;
    d.m_nFourierOrder = 3;
    d.m_nMovingAverage = 5;
    d.m_strReportComment = "Comment Report-File";
    // The same question is queued twice. The first OK is answered Yes and the dialog stays open;
    // the second OK is answered No and lets it close.
    host.answerMessage("Es wird weder Max noch Min gesucht.\nzurück?", "Hinweis:", platform::IDYES);
    host.answerMessage("Es wird weder Max noch Min gesucht.\nzurück?", "Hinweis:", platform::IDNO);
    // Yes: the dialog stays, nothing taken over yet; the second OK closes it.
    host.answerDialog(kDialog, {DialogStep::ok(), DialogStep::run([](platform::Dialog& dlg) {
                                    EXPECT_EQ(dlg.itemText(1020), "Comment Report-File");
                                }),
                                DialogStep::ok()});
    EXPECT_EQ(host.runModal(d), platform::IDOK);
    // The comment shown was the placeholder text, so it is taken over as empty, as in the handler
    // test.
    EXPECT_EQ(d.m_strReportComment, "");
    host.verifyDone();
}

// Extremum and magnitude errors and the star's coordinates outside their ranges are refused on OK with the
// framework's message and the dialog stays open; Abbrechen then leaves the values as they were. The ends of the
// ranges are taken.
TEST(SettingsDialog, ErrorsAndCoordinatesOutsideTheirRangesAreRefused) {
    struct Case {
        int control;
        const char* refused;
        const char* message;
        const char* taken;
        std::function<void(const SET_Lichtkurve&)> check;
    };
    // Each message text is the refusal expected on the first OK. 1067 takes 59.5 and 1076 takes
    // 0.5, values inside their ranges.
    const Case cases[] = {
        {1016, "-1", "zwischen 0 und 100000", "0", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fErrMax, 0.0f); }},
        {1019, "-0.5", "zwischen 0 und 100000", "100000",
         [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fErrMin, 100000.0f); }},
        {1066, "24", "zwischen 0 und 23", "23", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_nRAh, 23); }},
        {1066, "-1", "zwischen 0 und 23", "0", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_nRAh, 0); }},
        {1067, "75", "zwischen 0 und 60", "59.5", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fRAmin, 59.5f); }},
        {1065, "382", "zwischen -90 und 90", "-90", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fDEdeg, -90.0f); }},
        {1033, "-0.01", "zwischen 0 und 100000", "0", [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fMagError, 0.0f); }},
        {1076, "-1", "zwischen 0 und 100000", "0.5",
         [](const SET_Lichtkurve& d) { EXPECT_EQ(d.m_fSwaspMaxErr, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + " " + c.refused);
        // Each case runs twice. Abbrechen after the refusal must return IDCANCEL with all five
        // starting values untouched. Otherwise, entering the taken value and pressing OK again
        // must return IDOK.
        for (bool cancel : {true, false}) {
            TestHost host;
            SET_Lichtkurve d;
            AcceptableOnOk(d);
            // The starting values differ from every taken value, so a check after Cancel tells an
            // untouched field from one that was taken over.
            d.m_fErrMax = d.m_fErrMin = 3;
            d.m_nRAh = 20;
            d.m_fRAmin = 41.5f;
            d.m_fDEdeg = 38.2f;
            host.answerMessage(c.message);
            std::vector<DialogStep> steps = {DialogStep::setText(c.control, c.refused), DialogStep::ok()};
            if (cancel) {
                steps.push_back(DialogStep::cancel());
            } else {
                steps.push_back(DialogStep::setText(c.control, c.taken));
                steps.push_back(DialogStep::ok());
            }
            host.answerDialog(kDialog, steps);
            EXPECT_EQ(host.runModal(d), cancel ? platform::IDCANCEL : platform::IDOK);
            if (cancel) {
                EXPECT_EQ(d.m_fErrMax, 3.0f);
                EXPECT_EQ(d.m_fErrMin, 3.0f);
                EXPECT_EQ(d.m_nRAh, 20);
                EXPECT_EQ(d.m_fRAmin, 41.5f);
                EXPECT_EQ(d.m_fDEdeg, 38.2f);
            } else {
                c.check(d);
            }
            host.verifyDone();
        }
    }
}

// Minutes or Days clicked while an error field holds no number: the conversion cannot run, so the unit stays
// where it was and OK afterwards takes the values in that unit.
TEST(SettingsDialog, AUnitClickThatCannotConvertKeepsTheUnit) {
    // 1062 is the Minutes button and 1063 the Days button. From unit 0 Days is clicked and from
    // unit 1 Minutes is clicked, each while 1016 holds "abc".
    for (int from : {0, 1}) {
        SCOPED_TRACE(from == 0 ? "Minutes, Days clicked" : "Days, Minutes clicked");
        TestHost host;
        SET_Lichtkurve d;
        AcceptableOnOk(d);
        d.m_nErrUnit = from;
        d.m_fErrMax = d.m_fErrMin = 5;
        // The only message answered is the refusal of "abc" raised by the unit click's conversion.
        host.answerMessage("Geben Sie eine Zahl ein.");
        host.answerDialog(kDialog, {DialogStep::setText(1016, "abc"), DialogStep::click(from == 0 ? 1063 : 1062),
                                    DialogStep::run([&](platform::Dialog& dlg) {
                                        // The radio buttons still show the starting unit after the
                                        // refused click.
                                        EXPECT_EQ(dlg.isChecked(1062), from == 0);
                                        EXPECT_EQ(dlg.isChecked(1063), from == 1);
                                    }),
                                    DialogStep::setText(1016, "4"), DialogStep::ok()});
        EXPECT_EQ(host.runModal(d), platform::IDOK);
        EXPECT_EQ(d.m_nErrUnit, from);
        // Max is read as 4 in the unchanged unit without any conversion, and min keeps its
        // starting 5.
        EXPECT_EQ(d.m_fErrMax, 4.0f);
        EXPECT_EQ(d.m_fErrMin, 5.0f);
        host.verifyDone();
    }
}

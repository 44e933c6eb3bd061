// The series dialogs driven as a user would: buttons, exclusive check boxes, refusals and range checks.

#include <gtest/gtest.h>

#include <vector>

#include "brelmo/workspace/series_dialogs.h"
#include "tests/support/test_host.h"

using namespace brelmo;

namespace {

using platform::DialogStep;

TEST(BildserieDialog, AutoExclusionsAndRefusals) {
    testing_support::TestHost host;
    Bildserie dialog;
    dialog.m_settings.m_nR = 8;
    dialog.m_settings.m_bSavePos = 1;
    dialog.m_settings.m_bListMode = 1;
    dialog.m_strName[0] = "V1234Cyg";
    host.answerDialog(151, {DialogStep::setText(1126, "10"), DialogStep::click(1157), // AUTO from R 10
                            DialogStep::click(1131),                                  // USE POS clears SAVE POS
                            DialogStep::click(1147),                                  // continue clears delete
                            DialogStep::click(1147),                                  // and off again
                            DialogStep::setText(1170, "GSC123"), DialogStep::click(1171),
                            DialogStep::ok(), // empty search: refused
                            DialogStep::setText(1137, "V1234 C2"), DialogStep::setText(1190, "199"),
                            DialogStep::ok(), // beyond 198: refused
                            DialogStep::setText(1190, "198"), DialogStep::ok()});
    host.answerMessage("Wildcard-String ist leer, noch eintragen", "FileListe ist ausgewählt:", platform::IDOK);
    host.answerMessage("198", platform::IDOK);
    ASSERT_EQ(host.runModal(dialog), platform::IDOK);
    host.verifyDone();
    EXPECT_EQ(dialog.m_settings.m_nR, 10);
    EXPECT_EQ(dialog.m_settings.m_nU, 30);
    EXPECT_EQ(dialog.m_settings.m_nS, 30);
    EXPECT_EQ(dialog.m_settings.m_nRpos, 7);
    EXPECT_EQ(dialog.m_settings.m_nAlignDist, 10);
    EXPECT_EQ(dialog.m_settings.m_bUsePos, 1);
    EXPECT_EQ(dialog.m_settings.m_bSavePos, 0);
    EXPECT_EQ(dialog.m_settings.m_bContinue, 0);
    EXPECT_EQ(dialog.m_settings.m_bNewResultFile, 0);
    EXPECT_EQ(dialog.m_settings.m_nSeriesCount, 198);
    EXPECT_EQ(dialog.m_strSearch, "V1234 C2");
    for (const std::string& name : dialog.m_strName) EXPECT_EQ(name, "GSC123");
    EXPECT_EQ(dialog.m_nRequest, Bildserie::kNone);
}

// AUTO derives the other radii from any R typed, even one whose triple is beyond an int.
TEST(BildserieDialog, AutoFromAHugeRadiusGivesItsTriple) {
    const struct {
        const char* r;
        const char* triple;
    } cases[] = {{"2147483647", "6442450941"}, {"-2147483648", "-6442450944"}, {"7", "21"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        testing_support::TestHost host;
        Bildserie dialog;
        dialog.m_strName[0] = "V1234Cyg";
        host.answerDialog(151, {DialogStep::setText(1126, c.r), DialogStep::click(1157),
                                DialogStep::run([&](platform::Dialog& d) {
                                    EXPECT_EQ(d.itemText(1084), c.triple);
                                    EXPECT_EQ(d.itemText(1085), c.triple);
                                }),
                                DialogStep::cancel()});
        host.runModal(dialog);
        host.verifyDone();
    }
}

// The box half-width of the re-centring: a negative one would re-centre no star and mark every row, a huge one
// would search for minutes per star; both are refused by OK. 0 measures each star where it stands. The position
// radius is a radius of the star as R is (0 takes R / 2 at the next read, as AUTO from R 1 gives).
TEST(BildserieDialog, AlignDistanceAndPositionRadiusOutsideTheirRangesAreRefused) {
    testing_support::TestHost host;
    Bildserie dialog;
    dialog.m_settings.m_nR = 8;
    host.answerDialog(151, {DialogStep::setText(1086, "-1"), DialogStep::ok(), DialogStep::setText(1086, "51"),
                            DialogStep::ok(), DialogStep::setText(1086, "0"), DialogStep::setText(1087, "-2"),
                            DialogStep::ok(), DialogStep::setText(1087, "101"), DialogStep::ok(),
                            DialogStep::setText(1087, "0"), DialogStep::ok()});
    host.answerMessage("zwischen 0 und 50", platform::IDOK);
    host.answerMessage("zwischen 0 und 50", platform::IDOK);
    host.answerMessage("zwischen 0 und 100", platform::IDOK);
    host.answerMessage("zwischen 0 und 100", platform::IDOK);
    ASSERT_EQ(host.runModal(dialog), platform::IDOK);
    host.verifyDone();
    EXPECT_EQ(dialog.m_settings.m_nAlignDist, 0);
    EXPECT_EQ(dialog.m_settings.m_nRpos, 0);
}

// The variable's sky position as typed: a decimal comma counts as a point; text that is not three numbers is
// refused with a message (by OK and by the buttons that close the dialog) instead of becoming 0.
TEST(BildserieDialog, SkyPositionTakesADecimalCommaAndRefusesOtherText) {
    struct Case {
        const char* typed;
        int hours;
        float minutes, degrees;
        int closeWith; // IDOK or the button that closes the dialog
    };
    const Case cases[] = {
        {"20 41,5 38,2", 20, 41.5f, 38.2f, platform::IDOK}, {"20 41.50   38.20", 20, 41.5f, 38.2f, platform::IDOK},
        {"5 30,25", 5, 30.25f, 0, platform::IDOK},          {"", 0, 0, 0, platform::IDOK},
        {"20 41,5 38,2", 20, 41.5f, 38.2f, 1152}, // EDIT settings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testing_support::TestHost host;
        Bildserie dialog;
        host.answerDialog(151, {DialogStep::setText(1138, "20 41.5 nord"), DialogStep::click(c.closeWith),
                                DialogStep::setText(1138, c.typed), DialogStep::click(c.closeWith)});
        host.answerMessage("20 41.5 nord", "Koordinaten des Ver\xC3\xA4nderlichen sind falsch", platform::IDOK);
        host.runModal(dialog);
        host.verifyDone();
        EXPECT_EQ(dialog.m_settings.m_nRaHours, c.hours);
        EXPECT_FLOAT_EQ(dialog.m_settings.m_fRaMinutes, c.minutes);
        EXPECT_FLOAT_EQ(dialog.m_settings.m_fDecDegrees, c.degrees);
    }
}

// A sky position outside the sky (hours from 24, minutes above 60, a declination beyond a pole, a number too
// large to hold) is refused with the message instead of going into the result file; a southern declination
// is a position.
TEST(BildserieDialog, SkyPositionOutsideTheSkyIsRefused) {
    for (const char* typed :
         {"25 70 400", "24 0 0", "-1 10 10", "20 61 10", "20 10 91", "20 10 -90.5", "99999999999 1 1", "20 -1 10"}) {
        SCOPED_TRACE(typed);
        testing_support::TestHost host;
        Bildserie dialog;
        host.answerDialog(151, {DialogStep::setText(1138, typed), DialogStep::ok(),
                                DialogStep::setText(1138, "20 41.5 -38.2"), DialogStep::ok()});
        host.answerMessage(typed, "Koordinaten des Ver\xC3\xA4nderlichen sind falsch", platform::IDOK);
        host.runModal(dialog);
        host.verifyDone();
        EXPECT_EQ(dialog.m_settings.m_nRaHours, 20);
        EXPECT_FLOAT_EQ(dialog.m_settings.m_fRaMinutes, 41.5f);
        EXPECT_FLOAT_EQ(dialog.m_settings.m_fDecDegrees, -38.2f);
    }
}

TEST(BildserieDialog, EachStarColumnHasItsHeadingAboveIt) {
    const Bildserie dialog;
    const std::vector<platform::ControlTemplate>& controls = dialog.dialogTemplate().controls;
    const char* headings[4] = {"VARstar", "m_vis", "m_blue", "m_red"};
    const int variableRow[4] = {1158, 1159, 1172, 1177};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(headings[column]);
        const platform::ControlTemplate *heading = nullptr, *field = nullptr;
        for (const platform::ControlTemplate& c : controls) {
            if (c.text == headings[column] && c.kind == platform::ControlKind::Static && !heading) heading = &c;
            if (c.id == variableRow[column]) field = &c;
        }
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(heading->rect.left, field->rect.left);
        EXPECT_LE(heading->rect.bottom, field->rect.top);
    }
}

TEST(BildserieDialog, CopyAndOpenRequestsAskFirst) {
    testing_support::TestHost host;
    Bildserie dialog;
    dialog.m_strPath = "/p/settings_3stars_V.txt";
    host.answerDialog(151, {DialogStep::click(1153), DialogStep::click(1202)});
    host.answerMessage("SAVEPOS ist deaktiviert.", platform::IDYES);
    host.answerMessage("Dateiname in starFiles", platform::IDNO);
    host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", platform::IDYES);
    ASSERT_EQ(host.runModal(dialog), platform::IDOK);
    host.verifyDone();
    EXPECT_EQ(dialog.m_nRequest, Bildserie::kOpenStarFiles);
    EXPECT_EQ(dialog.m_settings.m_bSavePos, 1);
}

TEST(KurveXXXDialog, ButtonsGiveTheirOutcome) {
    struct Case {
        int button;
        int accept, repeat, twice, radius, brk, listBreak;
    };
    const Case cases[] = {{1120, 1, 0, 0, 0, 0, 0}, {1121, 0, 0, 0, 0, 0, 0}, {1172, 0, 1, 0, 0, 0, 0},
                          {1207, 0, 1, 1, 0, 0, 0}, {1199, 0, 1, 0, 1, 0, 0}, {1202, 0, 1, 0, 4, 0, 0},
                          {1124, 0, 0, 0, 0, 1, 0}, {1177, 0, 0, 0, 0, 0, 1}, {platform::IDCANCEL, 0, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing_support::TestHost host;
        KurveXXX dialog;
        dialog.m_bAccept = dialog.m_bRepeat = dialog.m_bAutoRun = 1; // left from the last picture
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(c.button)});
        host.runModal(dialog);
        host.verifyDone();
        EXPECT_EQ(dialog.m_bAccept, c.accept);
        EXPECT_EQ(dialog.m_bRepeat, c.repeat);
        EXPECT_EQ(dialog.m_bDouble, c.twice);
        EXPECT_EQ(dialog.m_nRadiusStep, c.radius);
        EXPECT_EQ(dialog.m_bBreak, c.brk);
        EXPECT_EQ(dialog.m_bListBreak, c.listBreak);
        EXPECT_EQ(dialog.m_bAutoRun, 1); // cleared when it opened, ticked by the user
    }
    // The offset moves in steps of 400 within its bounds.
    testing_support::TestHost host;
    KurveXXX dialog;
    for (int i = 0; i < 4; ++i) host.answerDialog(153, {DialogStep::click(1205)});
    for (int i = 0; i < 4; ++i) host.runModal(dialog);
    EXPECT_EQ(dialog.m_nOffset, 1200);
    EXPECT_EQ(dialog.m_bRepeat, 1);
}

// Each time it opens, the dialog stands at the offset that ">>" and "<<" left: x = offset + 100, y = 100.
TEST(KurveXXXDialog, OpensWhereTheArrowsMovedIt) {
    testing_support::TestHost host;
    KurveXXX dialog;
    std::vector<int> opened;
    auto where = DialogStep::run([&](platform::Dialog& d) {
        ASSERT_TRUE(d.position());
        EXPECT_EQ(d.position()->y, 100);
        opened.push_back(d.position()->x);
    });
    host.answerDialog(153, {where, DialogStep::click(1205)})
        .answerDialog(153, {where, DialogStep::click(1206)})
        .answerDialog(153, {where, DialogStep::click(1206)})
        .answerDialog(153, {where, DialogStep::click(1120)});
    for (int i = 0; i < 4; ++i) host.runModal(dialog);
    EXPECT_EQ(opened, (std::vector<int>{100, 500, 100, -300}));
}

TEST(AllStarsDialog, TakeItCutsTheSearchAtItsDash) {
    testing_support::TestHost host;
    AllStars dialog;
    dialog.m_strSearch = "M42-light";
    host.answerDialog(164, {DialogStep::click(1155), DialogStep::click(1202)});
    ASSERT_EQ(host.runModal(dialog), platform::IDOK);
    EXPECT_EQ(dialog.m_strSearch, "M42");
    EXPECT_EQ(dialog.m_bSubfolders, 1);
    EXPECT_EQ(dialog.control(1088)->text, "M42");
}

} // namespace

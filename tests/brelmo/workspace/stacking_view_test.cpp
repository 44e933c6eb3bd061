// Stacking a FITS series through the picture window: the shift dialog by hand and in a kept automatic mode,
// the mean of the added pictures, skipped and stopped pictures, failed reads, and the sum file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;
using platform::DialogStep;

namespace {

constexpr int kW = 160, kH = 120;
constexpr int kShiftDialog = 142;

// Plane value at (x, y) of the field moved by (sx, sy), plus `offset`.
double fieldValue(int x, int y, int sx, int sy, int offset) {
    double v = 1000 + offset;
    const int stars[][3] = {{80, 60, 30000}, {100, 40, 15000}, {50, 75, 9000}};
    for (const auto& s : stars) {
        const double dx = x - sx - s[0], dy = y - sy - s[1];
        v += s[2] * std::exp(-(dx * dx + dy * dy) / 8.0);
    }
    return std::floor(v);
}

class StackingWindow : public testing_support::StartedBrelmo {
protected:
    // A FITS file of the field: plane row y is file row NAXIS2 + 1 - y.
    std::string picture(const std::string& name, int sx, int sy, int offset) {
        testing_support::FitsPicture p;
        p.width = kW;
        p.height = kH;
        for (int row = 1; row <= kH; ++row)
            for (int x = 0; x < kW; ++x) p.pixels.push_back(fieldValue(x, kH + 1 - row, sx, sy, offset));
        p.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'")};
        return folder.write(name, testing_support::fitsBytes(p));
    }
    // The opening question comes first; the answers of the run follow in their order.
    void begin(const std::vector<std::string>& files) {
        host.answerMessage("HotPixel entfernen?", "Hinweis:", platform::IDNO);
        host.answerFileDialog(files);
    }
    void run() { ASSERT_TRUE(app.routeCommand(kStackSeries)); }
    void saveSum(const std::string& name) {
        host.answerFileDialog({folder.path() + name});
        host.answerMessage("", folder.path() + name, platform::IDOK);
    }
    int pix(int x, int y) { return view().m_anPix[y][x]; }
};

} // namespace

TEST_F(StackingWindow, KeptAutomaticModeAveragesShiftedPictures) {
    const std::vector<std::string> files = {picture("a.fit", 0, 0, 300), picture("b.fit", 7, -5, 600),
                                            picture("c.fit", -12, 9, 900)};
    begin(files);
    // The first alignment by the difference search, kept: the next dialog closes on its timer with one beep.
    host.answerDialog(kShiftDialog, {DialogStep::click(1051)});
    host.answerDialog(kShiftDialog, {DialogStep::timer(1)});
    saveSum("c_SUM.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(view().m_nShiftMode, 2);
    EXPECT_EQ(view().m_ptShift.x, 12);
    EXPECT_EQ(view().m_ptShift.y, -9);
    EXPECT_EQ(host.beeps().size(), 1u);
    EXPECT_EQ(view().m_bStackClick, 0);
    // Sky and star centre: the mean of the three pictures as aligned on the first.
    for (const auto& at : {std::pair{20, 20}, std::pair{80, 60}, std::pair{101, 41}})
        EXPECT_NEAR(pix(at.first, at.second), (fieldValue(at.first, at.second, 0, 0, 0) * 3 + 1800) / 3, 1.0)
            << at.first << " " << at.second;
    EXPECT_TRUE(platform::fileExists(folder.path() + "c_SUM.fit"));
    EXPECT_NE(view().m_szAddList.find("c.fit"), std::string::npos);
}

TEST_F(StackingWindow, SkippedStoppedAndUnreadPicturesAreNotAdded) {
    const std::vector<std::string> files = {picture("a.fit", 0, 0, 300), picture("b.fit", 0, 0, 600),
                                            folder.write("bad.fit", "not a fits file"), picture("c.fit", 0, 0, 900),
                                            picture("d.fit", 0, 0, 3000)};
    begin(files);
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    host.answerMessage("FIT-Header ohne END-Karte");
    // c: Abbrechen, not sure at first, then sure.
    host.answerDialog(kShiftDialog, {DialogStep::cancel(), DialogStep::cancel()});
    host.answerMessage("Sind Sie sicher", "Abbruch", platform::IDNO);
    host.answerMessage("funktioniert noch nicht");
    host.answerMessage("Sind Sie sicher", "Abbruch", platform::IDYES);
    // d: the series is stopped.
    host.answerDialog(kShiftDialog, {DialogStep::click(1184)});
    host.answerMessage("Sind Sie sicher", "Abbruch der Serie", platform::IDYES);
    saveSum("sum.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(view().m_nStackAdded, 2);
    // The planes end with the mean of a and b, not with the last picture read.
    EXPECT_EQ(pix(20, 20), static_cast<int>(fieldValue(20, 20, 0, 0, 0)) + 450);
}

TEST_F(StackingWindow, OneFileCancelAndTooSmallPictures) {
    host.answerMessage("HotPixel entfernen?", "Hinweis:", platform::IDNO);
    host.answerFileDialog({});
    host.answerMessage("", "Fehler in CFileDialog", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kStackSeries));
    begin({picture("a.fit", 0, 0, 0)});
    host.answerMessage("Es m\xC3\xBCssen mindestens 2 Dateien", "Achtung: Abbruch!", platform::IDOK);
    run();
    host.verifyDone();

    testing_support::FitsPicture small;
    small.width = 60;
    small.height = 60;
    small.pixels.assign(3600, 1000);
    small.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'")};
    const std::string s1 = folder.write("s1.fit", testing_support::fitsBytes(small));
    const std::string s2 = folder.write("s2.fit", testing_support::fitsBytes(small));
    begin({s1, s2});
    host.answerMessage("Bild kleiner als 81 x 81", "Abbruch", platform::IDOK);
    saveSum("small_SUM.fit");
    run();
    host.verifyDone();
}

// The picture shown stays as it is when the run ends before it closes it: Cancel at the file dialog, or No to
// closing it (asked in info mode), which ends the run.
TEST_F(StackingWindow, CancelOrNoToClosingKeepsThePictureShown) {
    const std::string shown = picture("shown.fit", 0, 0, 0);
    const std::vector<std::string> files = {picture("a.fit", 0, 0, 0), picture("b.fit", 0, 0, 0)};
    struct Case {
        const char* what;
        bool noToClosing; // else Cancel at the file dialog
    };
    for (const Case c : {Case{"Cancel at the file dialog", false}, Case{"No to closing the picture", true}}) {
        SCOPED_TRACE(c.what);
        host.answerFileDialog({shown});
        app.routeCommand(kFileOpenFit);
        view().m_anPix[50][50] = 12345; // worked on, not saved
        view().m_bInfoMode = c.noToClosing;
        if (c.noToClosing) {
            begin(files);
            host.answerMessage("Datei schlie\xC3\x9F"
                               "en: Sind Sie sicher ?",
                               shown, platform::IDNO);
        } else {
            begin({});
            host.answerMessage("", "Fehler in CFileDialog", platform::IDOK);
        }
        run();
        view().m_bInfoMode = 0;
        host.verifyDone();
        EXPECT_EQ(view().m_bPictureLoaded, 1);
        EXPECT_EQ(std::string(view().m_szFileName), shown);
        EXPECT_EQ(view().m_nWidth, kW);
        EXPECT_EQ(pix(50, 50), 12345);
    }
}

TEST_F(StackingWindow, TheShiftDialogShowsBothPicturesAndTheWindowAtTheCurrentShift) {
    const std::vector<std::string> files = {picture("a.fit", 0, 0, 0), picture("b.fit", 7, -5, 320)};
    begin(files);
    const auto images = [](const platform::RecordingCanvas& c) {
        std::vector<platform::Rect> rects;
        for (const auto* r : c.ofKind(platform::RecordingCanvas::Kind::Image)) rects.push_back(r->deviceRect);
        return rects;
    };
    host.answerDialog(kShiftDialog, {DialogStep::run([&](platform::Dialog& d) {
                                         const platform::RecordingCanvas* shown =
                                             host.lastAreaPaint(kShiftDialog, 1040);
                                         ASSERT_NE(shown, nullptr);
                                         EXPECT_EQ(images(*shown), (std::vector<platform::Rect>{{1, 85, 161, 245},
                                                                                                {341, 85, 501, 245},
                                                                                                {170, 0, 332, 162},
                                                                                                {170, 162, 332, 324}}));
                                         EXPECT_GT(std::stoll(d.itemText(1048)), 0);
                                     }),
                                     DialogStep::click(1047), DialogStep::run([&](platform::Dialog& d) {
                                         EXPECT_EQ(d.itemText(1044), "7");
                                         EXPECT_EQ(d.itemText(1045), "-5");
                                         EXPECT_EQ(d.itemText(1041), "320") << "only the sky differs";
                                         EXPECT_EQ(d.itemText(1048), std::to_string(320 * 81 * 81));
                                     }),
                                     DialogStep::click(1038), DialogStep::ok()});
    saveSum("b_SUM.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(host.areaPaints().size(), 3u) << "on opening, after the search and after the arrow";
    EXPECT_EQ(view().m_ptShift.x, -8);
}

TEST_F(StackingWindow, SmoothingEachPictureAsItIsReadLeavesTheSumAlone) {
    // The standard processing smooths every picture read; the smoothing's own work must not reach the sum.
    view().m_nSmoothings = 1;
    const std::vector<std::string> files = {picture("a.fit", 0, 0, 300), picture("b.fit", 0, 0, 600),
                                            picture("c.fit", 0, 0, 900)};
    begin(files);
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    saveSum("c_SUM.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(view().m_nStackAdded, 3);
    EXPECT_NEAR(pix(20, 20), fieldValue(20, 20, 0, 0, 600), 2) << "the flat sky of the three pictures' mean";
    EXPECT_NEAR(pix(140, 100), fieldValue(140, 100, 0, 0, 600), 2);
}

TEST_F(StackingWindow, HotPixelsAreRemovedFromEveryPictureWhenAskedFor) {
    // A hot pixel of +5000 on the sky of each picture: with Yes it is gone from the sum, with No it stays. Every
    // run asks, also one that follows another in the same window.
    const auto hot = [&](const std::string& name, int offset) {
        testing_support::FitsPicture p;
        p.width = kW;
        p.height = kH;
        for (int row = 1; row <= kH; ++row)
            for (int x = 0; x < kW; ++x)
                p.pixels.push_back(fieldValue(x, kH + 1 - row, 0, 0, offset) +
                                   (x == 30 && kH + 1 - row == 30 ? 5000 : 0));
        p.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'")};
        return folder.write(name, testing_support::fitsBytes(p));
    };
    const std::vector<std::string> files = {hot("a.fit", 0), hot("b.fit", 300)};
    for (const int answer : {platform::IDYES, platform::IDNO, platform::IDYES}) {
        host.answerMessage("HotPixel entfernen?", "Hinweis:", answer);
        host.answerFileDialog(files);
        host.answerDialog(kShiftDialog, {DialogStep::ok()});
        saveSum("b_SUM.fit");
        run();
        host.verifyDone();
        const double sky = fieldValue(30, 30, 0, 0, 150);
        if (answer == platform::IDYES)
            EXPECT_NEAR(pix(30, 30), sky, 3);
        else
            EXPECT_NEAR(pix(30, 30), sky + 5000, 3);
    }
}

// A colour camera's plane 0 holds red + green + blue, up to three times 65535: the mean of the stack and its sum
// file keep values beyond 16 bits.
TEST_F(StackingWindow, ColourCameraPicturesStackBeyondSixteenBits) {
    const auto colour = [&](const std::string& name, int level) {
        testing_support::FitsPicture p;
        p.width = 2 * kW;
        p.height = 2 * kH;
        p.pixels.assign(static_cast<std::size_t>(p.width) * p.height, level);
        p.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'"),
                   testing_support::fitsCard("INSTRUME= 'QHY8'")};
        return folder.write(name, testing_support::fitsBytes(p));
    };
    begin({colour("a.fit", 30000), colour("b.fit", 31000)});
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    saveSum("b_SUM.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(view().m_nCameraType, 2);
    EXPECT_EQ(pix(40, 30), 3 * 30500);

    host.answerFileDialog({folder.path() + "b_SUM.fit"});
    ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    EXPECT_EQ(view().m_nBitpix, 32);
    EXPECT_EQ(pix(40, 30), 3 * 30500);
}

// "This image = Master for stacking" on its own: the shown picture becomes the master and the sum's first
// picture, and a picture added against it gives the mean of both.
TEST_F(StackingWindow, TheShownPictureBecomesTheMasterOfLaterAdditions) {
    host.answerFileDialog({picture("a.fit", 0, 0, 300)});
    ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    view().m_bInfoMode = 1;
    host.answerMessage("Das angezeigte Bild wird Master");
    ASSERT_TRUE(app.routeCommand(kSetStackMaster));
    view().m_bInfoMode = 0;
    EXPECT_EQ(view().m_nStackAdded, 1);
    EXPECT_EQ(view().m_anStackMaster[60][80], pix(80, 60));

    host.answerFileDialog({picture("b.fit", 0, 0, 900)});
    ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    view().m_ptAlign = {80, 60};
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    EXPECT_EQ(view().AddPicture(), 0);
    host.verifyDone();
    EXPECT_EQ(view().m_nStackAdded, 2);
    EXPECT_EQ(pix(20, 20), static_cast<int>(fieldValue(20, 20, 0, 0, 600)));
    EXPECT_EQ(pix(80, 60), static_cast<int>(fieldValue(80, 60, 0, 0, 600)));
}

// "Output file list": the files of the run, one a line, into the last picture's name with ".AddList"; without a
// picture, or where the file cannot be written, a message and no file.
TEST_F(StackingWindow, OutputFileListWritesTheFilesOfTheRun) {
    host.answerMessage("Es muss mindestens ein Bild geladen sein", "Abbruch", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kWriteAddList));

    const std::vector<std::string> files = {picture("a.fit", 0, 0, 300), picture("b.v2.fit", 0, 0, 600)};
    begin(files);
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    saveSum("b_SUM.fit");
    run();
    ASSERT_TRUE(app.routeCommand(kWriteAddList));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(folder.path() + "b.v2.AddList"),
              "Brelmo: Dateiliste Addition \r\n\r" + files[0] + "\r\n\r" + files[1]);

    std::filesystem::remove(folder.path() + "b.v2.AddList");
    std::filesystem::create_directories(folder.path() + "b.v2.AddList");
    host.answerMessage("Kann *.dat Datei nicht");
    ASSERT_TRUE(app.routeCommand(kWriteAddList));
    host.verifyDone();
}

// The sum is the sum of the pictures added: a last picture that was not added (another size or depth, Abbrechen)
// gives neither the sum file nor the window its size, header or description; both are those of the last picture
// added, so Save as FIT writes the sum of 16-bit pictures.
TEST_F(StackingWindow, TheSumTakesSizeHeaderAndDescriptionOfTheLastPictureAdded) {
    const auto dated = [&](const std::string& name, int width, int height, const std::string& date, int bitpix = 16) {
        testing_support::FitsPicture p;
        p.bitpix = bitpix;
        if (bitpix != 16) p.bzero.reset();
        p.width = width;
        p.height = height;
        for (int row = 1; row <= height; ++row)
            for (int x = 0; x < width; ++x) p.pixels.push_back(fieldValue(x, height + 1 - row, 0, 0, 0));
        const bool added = date.compare(0, 4, "2024") == 0;
        p.cards = {testing_support::fitsCard("DATE-OBS= '" + date + "'"),
                   testing_support::fitsValueCard("EXPTIME", added ? "30" : "999")};
        return folder.write(name, testing_support::fitsBytes(p));
    };
    const std::string a = dated("a.fit", kW, kH, "2024-03-01T21:00:00");
    const std::string b = dated("b.fit", kW, kH, "2024-03-01T21:05:00");
    struct Case {
        const char* name;
        std::string last;
        std::function<void()> answers; // for the last picture
    };
    const Case cases[] = {
        {"smaller", dated("c.fit", kW - 20, kH - 30, "2030-01-01T00:00:00"),
         [&] { host.answerMessage("weicht vom Master ab", "Hinweis", platform::IDOK); }},
        {"larger", dated("d.fit", kW + 20, kH + 10, "2030-01-01T00:00:00"),
         [&] { host.answerMessage("weicht vom Master ab", "Hinweis", platform::IDOK); }},
        {"32 bits", dated("f.fit", kW - 10, kH - 10, "2030-01-01T00:00:00", 32),
         [&] { host.answerMessage("weicht vom Master ab", "Hinweis", platform::IDOK); }},
        {"Abbrechen", dated("e.fit", kW, kH, "2030-01-01T00:00:00"),
         [&] {
             host.answerDialog(kShiftDialog, {DialogStep::cancel()});
             host.answerMessage("Sind Sie sicher", "Abbruch", platform::IDYES);
         }},
    };
    for (const Case& c : cases) {
        begin({a, b, c.last});
        host.answerDialog(kShiftDialog, {DialogStep::ok()});
        c.answers();
        saveSum("sum.fit");
        run();
        host.verifyDone();
        const auto sum = platform::readWholeFile(folder.path() + "sum.fit");
        ASSERT_TRUE(sum) << c.name;
        const std::string header = sum->substr(0, 2880);
        EXPECT_NE(header.find("NAXIS1  =                  160"), std::string::npos) << c.name;
        EXPECT_NE(header.find("NAXIS2  =                  120"), std::string::npos) << c.name;
        EXPECT_NE(header.find("2024-03-01T21:05:00"), std::string::npos) << c.name << ": the header of b";
        EXPECT_EQ(header.find("2030"), std::string::npos) << c.name;
        EXPECT_EQ(sum->size(), 2880u + (160u * 120u * 2u + 2879u) / 2880u * 2880u) << c.name;

        const CBrelmoView& v = view();
        EXPECT_EQ(std::string(v.m_szFileName), b) << c.name;
        EXPECT_STREQ(v.m_szFileTitle, "b") << c.name;
        EXPECT_EQ(v.m_nBitpix, 16) << c.name;
        EXPECT_EQ(v.m_nBitsPerPixel, 16) << c.name;
        EXPECT_STREQ(v.m_szPictureDate, "'2024-03-01T21:05:00'") << c.name;
        EXPECT_STREQ(v.m_szExposure, "30.0") << c.name;
        // The search takes the sum's own area, not that of a picture read after the last one added.
        EXPECT_EQ(v.m_rcArea[1], v.m_nWidth) << c.name;
        EXPECT_EQ(v.m_rcArea[2], v.m_nHeight) << c.name;
        std::filesystem::remove(folder.path() + "again.fit");
        host.answerFileDialog({folder.path() + "again.fit"});
        host.answerMessage("", folder.path() + "again.fit", platform::IDOK);
        ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
        host.verifyDone();
        EXPECT_EQ(platform::readWholeFile(folder.path() + "again.fit"), sum) << c.name;
    }
}

// Samples above the largest value a plane holds are limited by the reader: the stars of the sum are then flat,
// and the run says so once, for the pictures added.
TEST_F(StackingWindow, TheRunSaysHowManySamplesOfTheAddedPicturesWereLimited) {
    const auto bright = [&](const std::string& name) {
        testing_support::FitsPicture p;
        p.bitpix = 32;
        p.bzero.reset();
        p.width = kW;
        p.height = kH;
        for (int row = 1; row <= kH; ++row)
            for (int x = 0; x < kW; ++x) p.pixels.push_back(fieldValue(x, kH + 1 - row, 0, 0, 0));
        for (int y = 59; y <= 61; ++y)
            for (int x = 79; x <= 81; ++x) p.pixels[static_cast<std::size_t>(y) * kW + x] = 250000;
        p.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'")};
        return folder.write(name, testing_support::fitsBytes(p));
    };
    begin({bright("a.fit"), bright("b.fit")});
    host.answerDialog(kShiftDialog, {DialogStep::ok()});
    host.answerMessage("18 Pixel mit Werten ab 196605 auf 196605 begrenzt", "FIT-Datei", platform::IDOK);
    saveSum("sum.fit");
    run();
    host.verifyDone();
    EXPECT_EQ(view().m_nStackAdded, 2);
}

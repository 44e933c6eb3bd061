#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/picture_kind.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/sensor_pgm.h"

using namespace brelmo;

using testing_support::BrelmoWindow;

namespace {

int sample(int x, int y) { return (x * 13 + y * 7) % 200 + 20; }

testing_support::FitsPicture smallFits() {
    testing_support::FitsPicture p;
    p.width = 6;
    p.height = 4;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels.push_back(sample(x, y) * 100);
    p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
    return p;
}

// What a window shows of its picture: enough to tell two pictures, or a picture and none, apart.
struct Shown {
    int loaded, width, height, bits;
    std::vector<int> pixels;
    bool operator==(const Shown&) const = default;
};

Shown shownIn(CBrelmoView& v) {
    Shown s{v.m_bPictureLoaded, v.m_nWidth, v.m_nHeight, v.m_nBitsPerPixel, {}};
    for (int y = 0; y < std::min(v.m_nHeight, 3); ++y)
        for (int x = 0; x < std::min(v.m_nWidth, 3); ++x)
            s.pixels.insert(s.pixels.end(), {v.m_anPix[y][x], v.m_anPixR[y][x], v.m_anPixG[y][x]});
    return s;
}

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "loaded " << s.loaded << ", " << s.width << " x " << s.height << ", " << s.bits << " bits";
}

struct KindCase {
    const char* name; // the file's name decides its kind
    int command;      // the open command of its kind
    std::string bytes;
};

std::vector<KindCase> everyKind() {
    return {
        {"m42.fit", kFileOpenFit, testing_support::fitsBytes(smallFits())},
        {"grey.bmp", kFileOpenBmp, testing_support::bmpBytes(8, 6, 4, [](int x, int y) { return sample(x, y); })},
        {"colour.jpg", kFileOpenJpg, testing_support::jpegBytes(16, 8)},
        {"sensor.pgm", kFileOpenPgm, testing_support::sensorPgm(16, 8, sample)},
        {"camera.raw", kFileOpenRaw, testing_support::nokiaRaw(32, 24, sample)},
    };
}

// A started brelmo whose camera notes, file dates and hints are answered with OK.
struct Brelmo : BrelmoWindow {
    Brelmo() {
        host.allowUnscripted(true);
        host.runProcessesReally("dcraw");
        EXPECT_TRUE(start());
    }
    // The BMP that a JPEG open wrote beside the JPEG goes, so that every open converts afresh.
    void forgetConvertedBmp(const std::string& path) {
        std::error_code ignored;
        if (PictureFileKindOf(path) == PictureFileKind::Jpg)
            std::filesystem::remove(std::filesystem::path(path).replace_extension(".bmp"), ignored);
    }
};

} // namespace

TEST(PictureFileKind, TheFileNameEndingChoosesTheReader) {
    const struct {
        const char* path;
        PictureFileKind kind;
    } cases[] = {
        {"/n/m42.fit", PictureFileKind::Fit},      {"/n/M42.FITS", PictureFileKind::Fit},
        {"/n/a.b/m42.fts", PictureFileKind::Fit},  {"/n/sum.fit_", PictureFileKind::Fit},
        {"/n/grey.BMP", PictureFileKind::Bmp},     {"/n/IMG_0001.JPG", PictureFileKind::Jpg},
        {"/n/x.jpeg", PictureFileKind::Jpg},       {"/n/sensor.pgm", PictureFileKind::Pgm},
        {"/n/IMG_0001.CR2", PictureFileKind::Raw}, {"/n/camera.raw", PictureFileKind::Raw},
        {"/n.fit/noending", PictureFileKind::Raw},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureFileKindOf(c.path), c.kind) << c.path;
}

// Öffnen and the recent files read a picture through the open command of its kind: the window shows what the
// kind's own command shows. Every open of a picture puts it at the top of the recent files.
TEST(OpenByKind, OpenAndTheRecentFilesShowThePictureAsItsOwnOpenCommandDoes) {
    for (const KindCase& c : everyKind()) {
        SCOPED_TRACE(c.name);
        Brelmo w;
        const std::string path = w.folder.write(c.name, c.bytes);

        w.host.answerFileDialog({path});
        w.app.routeCommand(c.command);
        const Shown own = shownIn(w.view());
        ASSERT_EQ(own.loaded, 1);
        EXPECT_EQ(w.app.recentFiles(), std::vector<std::string>{path}) << "the kind's own open feeds the list";

        w.app.routeCommand(kCloseFile);
        w.forgetConvertedBmp(path);
        w.host.answerFileDialog({path});
        w.app.routeCommand(platform::ID_FILE_OPEN);
        ASSERT_EQ(w.app.frames().size(), 2u);
        EXPECT_EQ(w.app.activeFrame()->title(), c.name);
        EXPECT_EQ(shownIn(w.view()), own);
        EXPECT_EQ(w.app.recentFiles(), std::vector<std::string>{path});

        w.app.closeFrame(*w.app.activeFrame());
        w.forgetConvertedBmp(path);
        w.app.routeCommand(platform::ID_FILE_MRU_FILE1);
        ASSERT_EQ(w.app.frames().size(), 2u);
        EXPECT_EQ(shownIn(w.view()), own);
        EXPECT_EQ(platform::getProfileString(w.folder.file("brelmo_recent.ini"), "Recent File List", "File1", "", 400),
                  path);
    }
}

// The list keeps the last opens of every kind, newest first, and the list of a new start holds them.
TEST(OpenByKind, EveryKindsOpenFeedsTheRecentFiles) {
    Brelmo w;
    std::vector<std::string> opened;
    for (const KindCase& c : everyKind()) {
        opened.insert(opened.begin(), w.folder.write(c.name, c.bytes));
        w.host.answerFileDialog({opened.front()});
        w.app.routeCommand(c.command);
        ASSERT_EQ(w.view().m_bPictureLoaded, 1) << c.name;
    }
    EXPECT_EQ(w.app.recentFiles(), opened);
    CBrelmoApp restarted(w.host);
    ASSERT_TRUE(restarted.initInstance());
    EXPECT_EQ(restarted.recentFiles(), opened);
}

// A file its reader refuses leaves no empty window behind and does not enter the list; the reader's own message
// says why.
TEST(OpenByKind, AFileThatCannotBeReadLeavesNoWindowAndStaysOutOfTheList) {
    BrelmoWindow w;
    ASSERT_TRUE(w.start());
    const std::string broken = w.folder.write("broken.fit", "SIMPLE  =  T");
    w.host.answerFileDialog({broken});
    w.host.answerMessage("");
    w.app.routeCommand(platform::ID_FILE_OPEN);
    w.host.verifyDone();
    ASSERT_EQ(w.app.frames().size(), 1u);
    EXPECT_EQ(w.app.activeFrame()->title(), "Brelmo1");
    EXPECT_TRUE(w.app.recentFiles().empty());

    // A listed file that its reader now refuses stays listed; one that has gone leaves the list.
    const std::string good = w.folder.write("m42.fit", testing_support::fitsBytes(smallFits()));
    w.host.answerFileDialog({good});
    w.app.routeCommand(kFileOpenFit);
    platform::writeWholeFile(good, "SIMPLE  =  T");
    w.host.answerMessage("");
    w.app.routeCommand(platform::ID_FILE_MRU_FILE1);
    w.host.verifyDone();
    EXPECT_EQ(w.app.frames().size(), 1u);
    EXPECT_EQ(w.app.recentFiles(), std::vector<std::string>{good});
}

/*
 * Checks how sensor pictures are read: PGM files are parsed by ParsePgmHeader and loaded by the
 * view's ReadPgmFile, and camera RAW files go through ReadRawFile, which calls dcraw for a report
 * and a PGM and turns them into a colour picture. Each 2 x 2 cell of sensor samples becomes one
 * pixel: red in m_anPixR, the mean of the two greens in m_anPixG, and green mean plus red plus
 * blue in m_anPix, with picture rows counted from 1. A refused file must leave the earlier
 * picture, its name and its zoom unchanged, and must leave no files behind. RawPictures points
 * TMPDIR into the test folder and runs either the real dcraw or a shell script of that name in the
 * program folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/pgm_reader.h"
#include "brelmo/picture/raw_header.h"
#include "platform/files.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/sensor_pgm.h"

using namespace brelmo;
using testing_support::sensorPgm;

namespace {

// Sample values stay below 60000, so they fit 16-bit samples under a maximum of 65535.
// Neighbouring columns differ by 37 and rows by 1009, so a swapped or shifted cell shows up as a
// wrong value.
int sampleAt(int x, int y) { return (x * 37 + y * 1009) % 60000; }

class PgmPictures : public testing_support::StartedBrelmo {
protected:
    // Reads a PGM as the open command does after its dialog; returns the reader's result.
    int read(const std::string& name, const std::string& bytes) {
        const std::string path = folder.write(name, bytes);
        std::strcpy(view().m_szFileName, path.c_str());
        view().m_nStackCount = 0;
        return view().ReadPgmFile(path);
    }
    // The cell (k, row pair i) as the sensor gave it.
    void expectCell(int k, int i) {
        // Picture row i comes from sensor rows 2i-2 and 2i-1, so row 0 holds no cell. Picture
        // column k comes from sensor columns 2k and 2k+1. Red is top left and blue bottom right.
        const int red = sampleAt(2 * k, 2 * i - 2), g1 = sampleAt(2 * k + 1, 2 * i - 2);
        const int g2 = sampleAt(2 * k, 2 * i - 1), blue = sampleAt(2 * k + 1, 2 * i - 1);
        SCOPED_TRACE(testing::Message() << "cell " << k << ", " << i);
        EXPECT_EQ(view().m_anPixR[i][k], red);
        // The green mean uses integer division, so two greens of 10 and 13 give 11.
        EXPECT_EQ(view().m_anPixG[i][k], (g1 + g2) / 2);
        EXPECT_EQ(view().m_anPix[i][k], (g1 + g2) / 2 + red + blue);
    }
};

} // namespace

TEST(PgmHeader, HeadersOfEveryLayoutAndTheirRefusals) {
    struct Case {
        std::string header;
        int width, height, maxValue;
        PgmProblem problem;
        std::size_t offset;
    };
    // For a good header, offset is the length of the header text. The hand-made case is 3 + 15 +
    // 12 + 4 = 34 bytes, with comments and a tab skipped. For each refused case, only the expected
    // problem is checked, so its size fields are never compared.
    const Case cases[] = {
        {"P5\n32 24\n65535\n", 32, 24, 65535, PgmProblem::None, 15},
        {"P5\n768 512\n65535\n", 768, 512, 65535, PgmProblem::None, 17},
        {"P5 5202 3464 65535\n", 5202, 3464, 65535, PgmProblem::None, 19},
        {"P5\n# made by hand\n 8\t4 # size\n255\n", 8, 4, 255, PgmProblem::None, 34},
        {"P5 8 4 65535\r", 8, 4, 65535, PgmProblem::None, 13},
        {"P2\n8 4\n255\n", 8, 4, 255, PgmProblem::NotP5, 0},
        {"P6\n8 4\n255\n", 8, 4, 255, PgmProblem::NotP5, 0},
        {"P58 4 255\n", 8, 4, 255, PgmProblem::BadHeader, 0},
        {"P5\n0 0\n65535\n", 0, 0, 65535, PgmProblem::BadHeader, 0},
        {"P5\n3 4\n65535\n", 3, 4, 65535, PgmProblem::BadHeader, 0},
        {"P5\n8 4\n0\n", 8, 4, 0, PgmProblem::BadHeader, 0},
        {"P5\n8 4\n70000\n", 8, 4, 70000, PgmProblem::BadHeader, 0},
        {"P5\n8 4 65535", 8, 4, 65535, PgmProblem::BadHeader, 0},
        // The picture is half the sensor, rounded to an even width: 5000 columns at most.
        {"P5\n10003 2\n65535\n", 10003, 2, 65535, PgmProblem::None, 17},
        {"P5\n10004 20\n65535\n", 10004, 20, 65535, PgmProblem::TooLarge, 0},
        {"P5\n20 7002\n65535\n", 20, 7002, 65535, PgmProblem::TooLarge, 0},
        {"P5\n99999999999 2\n65535\n", 4, 2, 65535, PgmProblem::BadHeader, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // Only a good header gets sample data. A refused header is followed by 64 zero bytes,
        // which is enough data for it not to count as a cut file.
        std::string bytes = c.problem == PgmProblem::None ? sensorPgm(c.header, c.width, c.height, c.maxValue, sampleAt)
                                                          : c.header + std::string(64, '\0');
        PgmHeader h;
        EXPECT_EQ(ParsePgmHeader(bytes, h), c.problem);
        if (c.problem != PgmProblem::None) continue;
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.dataOffset, c.offset);
        // A maximum below 256 means one byte per sample; anything higher means two.
        EXPECT_EQ(h.bytesPerSample, c.maxValue < 256 ? 1 : 2);
        // One sample less is a cut file.
        bytes.pop_back();
        EXPECT_EQ(ParsePgmHeader(bytes, h), PgmProblem::Truncated);
    }
}

TEST_F(PgmPictures, CellsBecomeColourPixelsAndTheDescriptionIsThePgms) {
    view().m_szCamera[0] = 'X';
    std::strcpy(view().m_szTimeKind, "UT");
    ASSERT_EQ(read("odd.pgm", sensorPgm("P5\n# odd width\n13 10\n65535\n", 13, 10, 65535, sampleAt)), 0);
    // 13 samples a row: 6 cells, rounded to 6 pixels; rows at the file's stride of 13 samples.
    EXPECT_EQ(view().m_nWidth, 6);
    EXPECT_EQ(view().m_nHeight, 6);
    EXPECT_EQ(view().m_nNaxis2, 5);
    for (int i = 1; i <= 5; ++i)
        for (int k = 0; k < 6; ++k) expectCell(k, i);
    // The description is taken from the PGM, replacing the camera and time kind set before the
    // read.
    EXPECT_STREQ(view().m_szCamera, "PGM");
    EXPECT_STREQ(view().m_szTimeKind, "");
    EXPECT_STREQ(view().m_szCcdTemp, "ungekühlt");
    EXPECT_STREQ(view().m_szExposure, "ka");
    EXPECT_EQ(view().m_bPictureLoaded, 1);
    EXPECT_EQ(view().m_nBitsPerPixel, 16);
    EXPECT_EQ(view().m_bColour, 1);

    // One-byte samples.
    ASSERT_EQ(read("bytes.pgm", sensorPgm("P5 8 4 255\n", 8, 4, 255, [](int x, int y) { return x + 10 * y; })), 0);
    // For cell (3, 2) with samples x + 10y: red (6, 2) = 26, greens 27 and 36 average to 31, blue
    // is 37, so plane 0 = 31 + 26 + 37 = 94.
    EXPECT_EQ(view().m_anPixR[2][3], 6 + 20);
    EXPECT_EQ(view().m_anPix[2][3], (7 + 20 + 6 + 30) / 2 + 26 + 37);
}

// The planes hold the sensor's samples and nothing else: no marks in the first rows or columns, where a star
// would be measured.
TEST_F(PgmPictures, PlanesHoldOnlyTheSensorsSamples) {
    // A 120 x 110 sensor gives 60 columns and 55 row pairs. With a flat sample of 1000, each plane
    // 0 pixel is 3 x 1000.
    ASSERT_EQ(read("sky.pgm", sensorPgm(120, 110, [](int, int) { return 1000; })), 0);
    for (int i = 1; i <= 55; ++i)
        for (int k = 0; k < 60; ++k) {
            ASSERT_EQ(view().m_anPixR[i][k], 1000) << k << ", " << i;
            ASSERT_EQ(view().m_anPixG[i][k], 1000) << k << ", " << i;
            ASSERT_EQ(view().m_anPix[i][k], 3000) << k << ", " << i;
        }
}

TEST_F(PgmPictures, RefusedFilesLeaveThePictureAsItWas) {
    // The 16 x 8 picture read here gives a width of 8. Its cell (3, 2) is what each refusal below
    // must leave in place.
    ASSERT_EQ(read("good.pgm", sensorPgm(16, 8, sampleAt)), 0);
    const std::string goodName = view().m_szFileName;
    const float zoom = view().m_fZoom;
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
        const char* caption;
    } refusals[] = {
        {"p2.pgm", "P2\n4 4\n255\n1 2 3 4\n", "p2.pgm", "File ist kein pgm-File, P5 fehlt"},
        {"zero.pgm", "P5\n0 0\n65535\n", "unvollständig", "Abbruch Dateilesen"},
        {"big.pgm", sensorPgm(10010, 2, sampleAt), "Breit=5005\nHoch=1\nerlaubt sind 5000x3500", "Bild zu groß"},
        {"cut.pgm", sensorPgm(16, 8, sampleAt).substr(0, 200), "unvollständig", "Abbruch Dateilesen"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        host.answerMessage(r.text, r.caption, platform::IDOK);
        EXPECT_EQ(read(r.name, r.bytes), -1);
        expectCell(3, 2);
        EXPECT_EQ(view().m_nWidth, 8);
    }
    host.answerMessage("missing.pgm", "File kommte nicht geöffnet werden", platform::IDOK);
    EXPECT_EQ(view().ReadPgmFile(folder.file("missing.pgm")), -1);
    // The zoom read before the refusals is still the same after all of them.
    EXPECT_EQ(view().m_fZoom, zoom);
    host.verifyDone();

    // Through the command: the name goes back to the picture that stays.
    std::strcpy(view().m_szFileName, goodName.c_str());
    host.answerFileDialog({folder.file("cut.pgm")});
    // Opening through the command shows a time warning before reading the file, then the refusal
    // of the cut file.
    host.answerMessage("Deshalb bitte die Zeitangaben prüfen.");
    host.answerMessage("unvollständig", "Abbruch Dateilesen", platform::IDOK);
    app.routeCommand(kFileOpenPgm);
    EXPECT_EQ(std::string(view().m_szFileName), goodName);
    host.verifyDone();
}

TEST_F(PgmPictures, LargestSensorInvertedAndReadOnly) {
    const std::string bytes = sensorPgm(5202, 3464, sampleAt);
    const std::string path = folder.write("big.pgm", bytes);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    view().m_bInvertRaw = 1;
    std::strcpy(view().m_szFileName, path.c_str());
    ASSERT_EQ(view().ReadPgmFile(path), 0);
    // 5202 columns halve to 2601, rounded down to even 2600. 3464 rows give 1732 row pairs plus
    // row 0 = 1733, while the display bitmap has only the 1732 picture rows.
    EXPECT_EQ(view().m_nWidth, 2600);
    EXPECT_EQ(view().m_nHeight, 1733);
    EXPECT_EQ(view().m_dibDisplay.GetSize().cx, 2600);
    EXPECT_EQ(view().m_dibDisplay.GetSize().cy, 1732);
    const int red = sampleAt(2 * 2599, 2 * 1732 - 2);
    // With m_bInvertRaw set, each sample s becomes 65536 - s. Red of the last cell is sensor
    // sample (5198, 3462).
    EXPECT_EQ(view().m_anPixR[1732][2599], 65536 - red);
    EXPECT_EQ(view().m_anPix[0][5], 0); // row 0 is no picture row and is not inverted
    EXPECT_EQ(platform::readWholeFile(path), bytes);
}

TEST_F(PgmPictures, ClearRemovesOnlyPgmFilesOfThePicturesFolder) {
    const std::string sub = folder.path() + "night 1/";
    // keep.pgm is a folder. It must survive, like d.fit and the file named pgm, which have no .pgm
    // extension.
    std::filesystem::create_directories(sub + "keep.pgm");
    for (const char* name : {"a.pgm", "B.PGM", "c.Pgm", "d.fit", "pgm"}) platform::writeWholeFile(sub + name, "x");
    std::strcpy(view().m_szFileName, (sub + "d.fit").c_str());
    // The folder cleared is the folder of m_szFileName. Answering No deletes nothing.
    host.answerMessage(sub, "Alle PGM-Files (*.pgm) hier löschen?", platform::IDNO);
    app.routeCommand(kFileClearPgm);
    EXPECT_TRUE(std::filesystem::exists(sub + "a.pgm"));
    host.answerMessage(sub, "Alle PGM-Files (*.pgm) hier löschen?", platform::IDYES);
    host.answerMessage("PGM-Dateien geöscht");
    app.routeCommand(kFileClearPgm);
    // The extension matches in any letter case.
    for (const char* name : {"a.pgm", "B.PGM", "c.Pgm"}) EXPECT_FALSE(std::filesystem::exists(sub + name)) << name;
    for (const char* name : {"d.fit", "pgm", "keep.pgm"}) EXPECT_TRUE(std::filesystem::exists(sub + name)) << name;
    host.verifyDone();
}

namespace {

// Values up to 255, so a one-byte raw sample stays within range.
int rawSample(int x, int y) { return (x * 7 + y * 11) % 256; }

// Picture RAW files through dcraw, with TMPDIR in a folder of the test so that left-over files show.
class RawPictures : public PgmPictures {
protected:
    void SetUp() override {
        PgmPictures::SetUp();
        // The earlier TMPDIR is kept so that TearDown can restore it, or unset it if there was
        // none.
        const char* old = std::getenv("TMPDIR");
        oldTmp = old ? old : "";
        tmp = folder.path() + "tmp/";
        std::filesystem::create_directories(tmp);
        setenv("TMPDIR", tmp.c_str(), 1);
        // dcraw is started as a real process here, rather than answered by the host.
        host.runProcessesReally("dcraw");
    }
    void TearDown() override {
        if (oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp.c_str(), 1);
    }
    std::vector<std::string> filesIn(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("suite-test-", 0) != 0) // another started window's folder
                names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The cell (k, i) of a sensor of rawSample, whose cells dcraw reports as green and red above blue and green.
    void expectRawCell(int k, int i) {
        // In a GR/BG cell, green is top left, red top right, blue bottom left and the second green
        // bottom right.
        const int g1 = rawSample(2 * k, 2 * i - 2), red = rawSample(2 * k + 1, 2 * i - 2);
        const int blue = rawSample(2 * k, 2 * i - 1), g2 = rawSample(2 * k + 1, 2 * i - 1);
        SCOPED_TRACE(testing::Message() << "cell " << k << ", " << i);
        EXPECT_EQ(view().m_anPixR[i][k], red);
        EXPECT_EQ(view().m_anPixG[i][k], (g1 + g2) / 2);
        EXPECT_EQ(view().m_anPix[i][k], (g1 + g2) / 2 + red + blue);
    }
    std::string tmp, oldTmp;
};

} // namespace

TEST_F(RawPictures, DcrawConvertsIntoATemporaryFileAndTheCellsAreTheSensors) {
    const std::string night = folder.path() + "night 1/";
    std::filesystem::create_directories(night);
    const std::string raw = night + "IMG 0001.raw";
    platform::writeWholeFile(raw, testing_support::nokiaRaw(32, 24, rawSample));
    // A PGM of the same name beside the RAW is the user's: it is neither read nor changed nor deleted.
    platform::writeWholeFile(night + "IMG 0001.pgm", "mine");

    host.answerFileDialog({raw});
    // With m_nStackCount at 0 from read's setup, the camera message is shown. It gives the file
    // type, the camera and the time.
    host.answerMessage("FileType: RAW \nCamera: Nokia 32x24 \nTime: ", "Kamera-Daten in RAW-Datei:", platform::IDOK);
    app.routeCommand(kFileOpenRaw);
    host.verifyDone();
    EXPECT_EQ(std::string(view().m_szFileName), raw);
    EXPECT_EQ(view().m_fZoom, 2.0f);
    // A 32 x 24 sensor gives 16 columns and 12 row pairs, plus row 0 = 13 rows.
    EXPECT_EQ(view().m_nWidth, 16);
    EXPECT_EQ(view().m_nHeight, 13);
    for (int i = 1; i <= 12; ++i)
        for (int k = 0; k < 16; ++k) expectRawCell(k, i);
    ASSERT_EQ(host.processes().size(), 2u);
    // dcraw runs twice: first with -i -v for the report, then with -c -D -4 -t 0 to write the
    // sensor data as a PGM to its output.
    EXPECT_EQ(host.processes()[0].arguments, (std::vector<std::string>{"-i", "-v", raw}));
    EXPECT_EQ(host.processes()[1].arguments, (std::vector<std::string>{"-c", "-D", "-4", "-t", "0", raw}));
    EXPECT_STREQ(view().m_szCamera, "Nokia_32x24");
    EXPECT_EQ(platform::readWholeFile(night + "IMG 0001.pgm"), "mine");
    // Only the user's two files stay beside the RAW, and the temporary folder is empty again.
    EXPECT_EQ(filesIn(night), (std::vector<std::string>{"IMG 0001.pgm", "IMG 0001.raw"}));
    EXPECT_TRUE(filesIn(tmp).empty());

    // A larger sensor: dcraw's header is 17 bytes then.
    const std::string big = night + "big.raw";
    platform::writeWholeFile(big, testing_support::nokiaRaw(768, 512, rawSample));
    std::strcpy(view().m_szFileName, big.c_str());
    ASSERT_EQ(view().ReadRawFile(big), 0);
    EXPECT_EQ(view().m_nWidth, 384);
    // Cell (383, 256) is the last cell of 384 columns and 256 row pairs.
    expectRawCell(383, 256);
    expectRawCell(26, 49);
    expectRawCell(2, 1);
    EXPECT_TRUE(filesIn(tmp).empty());
}

TEST_F(RawPictures, RefusalsLeaveThePreviousPictureAndNoFiles) {
    ASSERT_EQ(read("good.pgm", sensorPgm(16, 8, sampleAt)), 0);
    // m_nStackCount of 1 suppresses the camera message, so each case below expects only its
    // refusal.
    view().m_nStackCount = 1; // no camera message
    const std::string fakes = folder.path() + "fakes/";
    std::filesystem::create_directories(fakes);
    const auto fake = [&](const std::string& script) {
        platform::writeWholeFile(folder.path() + "dcraw", "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(folder.path() + "dcraw", std::filesystem::perms::owner_all);
    };
    const struct {
        const char* name;
        std::string bytes;
        std::string fakeScript; // a dcraw in the program folder; empty: the system's
        const char* text;
    } cases[] = {
        {"small.raw", testing_support::nokiaRaw(21, 22, rawSample), "", "Cannot decode file"},
        {"random.raw", std::string(3000, '\x5a'), "", "Cannot decode file"},
        {"cut.raw", testing_support::nokiaRaw(32, 24, rawSample).substr(0, 700), "", "Unexpected end of file"},
        {"silent.raw", "x", "exit 0", "Umwandlung mit dcraw fehlgeschlagen"},
        {"signal.raw", "x", "kill -9 $$", "Umwandlung mit dcraw fehlgeschlagen"},
        {"half.raw", "x", "printf 'P5\\n32 24\\n65535\\n'; head -c 100 /dev/zero", "unvollständig"},
        {"endless.raw", "x", "exec sleep 100", "Rechner ggf. zu langsam"},
    };
    // The 300 ms limit lets the script that sleeps for 100 s end as a too-slow conversion.
    view().m_nConverterTimeLimitMs = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing any script from the last case means an empty fakeScript uses the system's
        // dcraw.
        std::filesystem::remove(folder.path() + "dcraw");
        if (!c.fakeScript.empty()) fake(c.fakeScript);
        const std::string raw = fakes + c.name;
        platform::writeWholeFile(raw, c.bytes);
        host.answerMessage("", platform::IDOK);
        EXPECT_EQ(view().ReadRawFile(raw), -1);
        ASSERT_FALSE(host.messages().empty());
        const std::string shown = host.messages().back().text + " " + host.messages().back().caption;
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
        // The picture read before the loop is still intact after each refusal.
        expectCell(3, 2);
        EXPECT_EQ(filesIn(tmp), std::vector<std::string>{});
        std::filesystem::remove(raw);
        // After the RAW itself is removed, the folder must be empty: no PGM or other file was
        // written beside it.
        EXPECT_TRUE(filesIn(fakes).empty());
    }
    std::filesystem::remove(folder.path() + "dcraw");

    // No dcraw anywhere, and a start that fails.
    const std::string raw = fakes + "any.raw";
    platform::writeWholeFile(raw, "x");
    const std::string path = std::getenv("PATH");
    // With PATH set to a folder that holds no dcraw, starting the program fails.
    setenv("PATH", fakes.c_str(), 1);
    host.answerMessage("dcraw fehlt?", "Problem nach Aufruf von dcraw", platform::IDOK);
    EXPECT_EQ(view().ReadRawFile(raw), -1);
    setenv("PATH", path.c_str(), 1);
    // A second window whose host scripts dcraw's start as failed, so the failure is reported
    // without PATH being changed.
    testing_support::BrelmoWindow scripted;
    ASSERT_TRUE(scripted.start());
    scripted.host.processOutcome("dcraw", {false, -1, false});
    scripted.view().m_nStackCount = 1;
    scripted.host.answerMessage("dcraw fehlt?", "Problem nach Aufruf von dcraw", platform::IDOK);
    EXPECT_EQ(scripted.view().ReadRawFile(raw), -1);
    expectCell(3, 2);
    EXPECT_TRUE(filesIn(tmp).empty());
    // A RAW that does not exist is refused before dcraw runs. The message caption is the file's
    // name.
    host.answerMessage("Problem beim öffnen", fakes + "gone.raw", platform::IDOK);
    EXPECT_EQ(view().ReadRawFile(fakes + "gone.raw"), -1);
    host.verifyDone();
    scripted.host.verifyDone();
}

TEST(RawHeader, BoundedTextsOfShortAndOddFiles) {
    std::string canon(500, '\0');
    // The bytes CR\x02 at offset 8 mark a CR2. The value 100 at byte 12 plus 16 points to the
    // camera name at 116.
    canon.replace(8, 3, std::string("CR\x02", 3));
    canon[12] = 100;
    canon.replace(116, 20, "Canon EOS 40D\x01zzzzzz");
    canon.replace(200, 19, "2024:03:01 21:05:13");
    const RawHeader h = ParseRawHeader(canon);
    EXPECT_EQ(h.fileType, "CR2");
    // The camera text is cut to 16 characters, and the control byte becomes '?'.
    EXPECT_EQ(h.camera, "Canon EOS 40D?zz");
    EXPECT_EQ(h.time, "2024:03:01 21:05:13");
    // A short name at byte 12 + 16: the first "Canon" from 294 on.
    std::string other = canon;
    other.replace(116, 20, std::string(20, '\0'));
    other.replace(480, 9, "Canon 7D");
    // When the name at 116 is only zero bytes, the first "Canon" found from byte 294 on is used,
    // here the one at 480.
    EXPECT_EQ(ParseRawHeader(other).camera, "Canon 7D");
    // Short files and offsets past the end give short or empty texts.
    for (std::size_t n : {0u, 5u, 11u, 13u, 120u, 203u})
        EXPECT_LE(ParseRawHeader(canon.substr(0, n)).camera.size(), 16u) << n;
    // Cut at 205 bytes, the 19-byte time at 200 is incomplete and is dropped.
    EXPECT_EQ(ParseRawHeader(canon.substr(0, 205)).time, "");
    std::string late(600, '\0');
    late[490] = late[493] = ':';
    // With colons at 490 and 493 no time is found. With colons at 489 and 492 after "2024" at 485,
    // the text found is "2024::".
    EXPECT_EQ(ParseRawHeader(late).time, "");
    late[489] = late[492] = ':';
    late.replace(485, 4, "2024");
    EXPECT_EQ(ParseRawHeader(late).time, "2024::");
}

// Where the first bytes hold no camera and time (any maker but Canon), dcraw's report gives them, and the colours
// of the sensor's cells always come from it: a sensor of green and red above blue and green fills the red plane
// with its red samples. A Canon header keeps its own camera and time.
TEST_F(RawPictures, DcrawsReportGivesTheCellColoursAndWhatTheFirstBytesLeaveOpen) {
    // Kept at 0 so that each read shows the camera message with the box text of its case.
    view().m_nStackCount = 0;
    const std::string pgm = folder.write("sensor.pgm", sensorPgm(16, 8, sampleAt));
    std::string canon(600, '\0');
    canon.replace(8, 3, std::string("CR\x02", 3));
    canon[12] = 100;
    canon.replace(116, 13, "Canon EOS 40D");
    canon.replace(200, 19, "2024:03:01 21:05:13");
    const struct {
        const char* name;
        std::string bytes;
        const char* pattern;
        const char* box;
        const char* camera;
        const char* date;
        bool redFirst; // red in the cell's top left, else top right
    } cases[] = {
        {"k.kdc", "II*" + std::string(597, '\0'), "GR/BG",
         "FileType: KDC \nCamera: Kodak DCS Pro 14N \nTime: 2013:07:13 22:15:02", "Kodak_DCS_Pro_14N",
         "'2013-07-13T22:15:02'", false},
        {"c.cr2", canon, "RG/GB", "FileType: CR2 \nCamera: Canon EOS 40D \nTime: 2024:03:01 21:05:13", "Canon_EOS_40D",
         "'2024-03-01T21:05:13'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script prints a report for -i, naming a Kodak camera and the case's filter pattern.
        // For any other call it writes the prepared 16 x 8 PGM.
        platform::writeWholeFile(folder.path() + "dcraw",
                                 std::string("#!/bin/sh\nif [ \"$1\" = -i ]; then printf 'Filename: x\\nTimestamp: Sat "
                                             "Jul 13 22:15:02 2013\\nCamera: Kodak DCS Pro 14N\\nFilter pattern: ") +
                                     c.pattern + "\\n'; else cat '" + pgm + "'; fi\n");
        std::filesystem::permissions(folder.path() + "dcraw", std::filesystem::perms::owner_all);
        const std::string raw = folder.write(c.name, c.bytes);
        host.answerMessage(c.box, "Kamera-Daten in RAW-Datei:", platform::IDOK);
        std::strcpy(view().m_szFileName, raw.c_str());
        ASSERT_EQ(view().ReadRawFile(raw), 0);
        host.verifyDone();
        // Set back to 0 after each read, so the next case again expects the camera message.
        view().m_nStackCount = 0;
        // Spaces in the camera name become underscores. The time is turned into the quoted date
        // form 'YYYY-MM-DDTHH:MM:SS'.
        EXPECT_STREQ(view().m_szCamera, c.camera);
        EXPECT_STREQ(view().m_szPictureDate, c.date);
        for (int k = 0; k < 8; ++k) {
            // Picture row 3 comes from sensor rows 4 and 5. Red sits left in RG/GB and right in
            // GR/BG, and blue takes the diagonal opposite.
            const int left = sampleAt(2 * k, 4), right = sampleAt(2 * k + 1, 4);
            EXPECT_EQ(view().m_anPixR[3][k], c.redFirst ? left : right) << k;
            EXPECT_EQ(view().m_anPix[3][k] - view().m_anPixR[3][k] - view().m_anPixG[3][k],
                      c.redFirst ? sampleAt(2 * k + 1, 5) : sampleAt(2 * k, 5))
                << "blue, " << k;
        }
    }
    std::filesystem::remove(folder.path() + "dcraw");
}

TEST(DcrawReport, CameraTimeAndPatternOfTheReport) {
    // Each line may end in CR LF. The timestamp "Thu Feb 29 23:59:59 2024" becomes 2024:02:29
    // 23:59:59.
    const DcrawReport r = ParseDcrawReport("\nFilename: a.kdc\r\nTimestamp: Thu Feb 29 23:59:59 2024\r\n"
                                           "Camera: Kodak DCS\x01 Pro\r\nFilter pattern: BG/GR\r\n");
    EXPECT_EQ(r.camera, "Kodak DCS? Pro");
    EXPECT_EQ(r.time, "2024:02:29 23:59:59");
    EXPECT_EQ(r.pattern, BayerPattern::BGGR);
    const struct {
        const char* line;
        std::optional<BayerPattern> pattern;
    } patterns[] = {
        {"Filter pattern: RG/GB", BayerPattern::RGGB}, {"Filter pattern: GR/BG", BayerPattern::GRBG},
        {"Filter pattern: GB/RG", BayerPattern::GBRG}, {"Filter pattern: RG/GB/RG/GB", BayerPattern::RGGB},
        {"Filter pattern: RG/GB/GR/BG", std::nullopt}, {"Filter pattern: RGBGRGBG", std::nullopt},
        {"Filter pattern: CY/GM", std::nullopt},       {"Filter pattern: ", std::nullopt},
    };
    // A four-row pattern counts only when its second half repeats its first. A pattern without
    // slashes, with other colours, or empty gives no pattern.
    for (const auto& p : patterns) EXPECT_EQ(ParseDcrawReport(p.line).pattern, p.pattern) << p.line;
    // dcraw shows the start of 1970 for a file without a time.
    EXPECT_EQ(ParseDcrawReport("Timestamp: Thu Jan  1 01:00:00 1970").time, "");
    // A timestamp that cannot be read gives an empty time.
    EXPECT_EQ(ParseDcrawReport("Timestamp: garbage").time, "");
}

// "Open RAW .. Negativ" inverts the picture it opens; the switch of the Settings dialog ("Invertieren (raw, cr2)")
// alone decides for later opens, so a plain open after a negative one (or after a cancelled one) is not inverted.
TEST_F(RawPictures, TheNegativeOpenInvertsOnlyItsOwnPictureAndLeavesTheSettingsSwitch) {
    const std::string raw = folder.write("night/IMG_0001.raw", testing_support::nokiaRaw(32, 24, rawSample));
    const auto open = [&](int command, int invertBefore) {
        view().m_bInvertRaw = invertBefore;
        host.answerFileDialog({raw});
        host.answerMessage("FileType: RAW", "Kamera-Daten in RAW-Datei:", platform::IDOK);
        app.routeCommand(command);
        host.verifyDone();
    };
    struct Case {
        const char* name;
        int command, switchBefore;
        bool inverted;
    };
    const Case cases[] = {
        {"negative, switch off", kFileOpenRawNegative, 0, true},
        {"plain, switch off", kFileOpenRaw, 0, false},
        {"negative, switch on", kFileOpenRawNegative, 1, true},
        {"plain, switch on", kFileOpenRaw, 1, true},
    };
    // The red sample of cell (0, 1) from a plain open with the switch off is the reference for all
    // the cases below.
    const int plainRed = [&] {
        open(kFileOpenRaw, 0);
        return view().m_anPixR[1][0];
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.command, c.switchBefore);
        // An inverted read gives 65536 minus the plain sample.
        EXPECT_EQ(view().m_anPixR[1][0], c.inverted ? 65536 - plainRed : plainRed);
        EXPECT_EQ(view().m_bInvertRaw, c.switchBefore) << "the Settings switch stays as it was";
    }
    // A negative open cancelled in its dialog changes nothing either.
    view().m_bInvertRaw = 0;
    // An empty answer to the file dialog cancels the open, which is reported in a message.
    host.answerFileDialog({});
    host.answerMessage("raw-Datei nicht lesbar oder Auswahl nicht erfolgt");
    app.routeCommand(kFileOpenRawNegative);
    host.verifyDone();
    EXPECT_EQ(view().m_bInvertRaw, 0);
    // A plain open after the cancelled negative one is not inverted, since the switch stayed at 0.
    open(kFileOpenRaw, view().m_bInvertRaw);
    EXPECT_EQ(view().m_anPixR[1][0], plainRed);
}

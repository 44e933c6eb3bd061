#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/pgm_reader.h"
#include "platform/files.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/sensor_pgm.h"

using namespace brelmo;
using testing_support::sensorPgm;

namespace {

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
        const int red = sampleAt(2 * k, 2 * i - 2), g1 = sampleAt(2 * k + 1, 2 * i - 2);
        const int g2 = sampleAt(2 * k, 2 * i - 1), blue = sampleAt(2 * k + 1, 2 * i - 1);
        SCOPED_TRACE(testing::Message() << "cell " << k << ", " << i);
        EXPECT_EQ(view().m_anPixR[i][k], red);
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
        {"P5\n10002 20\n65535\n", 10002, 20, 65535, PgmProblem::TooLarge, 0},
        {"P5\n20 7002\n65535\n", 20, 7002, 65535, PgmProblem::TooLarge, 0},
        {"P5\n99999999999 2\n65535\n", 4, 2, 65535, PgmProblem::BadHeader, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::string bytes = c.problem == PgmProblem::None ? sensorPgm(c.header, c.width, c.height, c.maxValue, sampleAt)
                                                          : c.header + std::string(64, '\0');
        PgmHeader h;
        EXPECT_EQ(ParsePgmHeader(bytes, h), c.problem);
        if (c.problem != PgmProblem::None) continue;
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.dataOffset, c.offset);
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
        for (int k = 0; k < 6; ++k)
            if (!(k == 2 && i <= 999)) expectCell(k, i);
    // Byte 10 of each A row reads 10: the high byte of the first green of cell 2.
    EXPECT_EQ(view().m_anPixR[1][2], sampleAt(4, 0));
    const int g1 = 10 << 8 | (sampleAt(5, 0) & 0xFF);
    EXPECT_EQ(view().m_anPixG[1][2], (g1 + sampleAt(4, 1)) / 2);
    EXPECT_STREQ(view().m_szCamera, "PGM");
    EXPECT_STREQ(view().m_szTimeKind, "");
    EXPECT_STREQ(view().m_szCcdTemp, "ungekühlt");
    EXPECT_STREQ(view().m_szExposure, "ka");
    EXPECT_EQ(view().m_bPictureLoaded, 1);
    EXPECT_EQ(view().m_nBitsPerPixel, 16);
    EXPECT_EQ(view().m_bColour, 1);

    // One-byte samples.
    ASSERT_EQ(read("bytes.pgm", sensorPgm("P5 8 4 255\n", 8, 4, 255, [](int x, int y) { return x + 10 * y; })), 0);
    EXPECT_EQ(view().m_anPixR[2][3], 6 + 20);
    EXPECT_EQ(view().m_anPix[2][3], (7 + 20 + 6 + 30) / 2 + 26 + 37);
}

TEST_F(PgmPictures, RefusedFilesLeaveThePictureAsItWas) {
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
    EXPECT_EQ(view().m_fZoom, zoom);
    host.verifyDone();

    // Through the command: the name goes back to the picture that stays.
    std::strcpy(view().m_szFileName, goodName.c_str());
    host.answerFileDialog({folder.file("cut.pgm")});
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
    EXPECT_EQ(view().m_nWidth, 2600);
    EXPECT_EQ(view().m_nHeight, 1733);
    EXPECT_EQ(view().m_dibDisplay.GetSize().cx, 2600);
    EXPECT_EQ(view().m_dibDisplay.GetSize().cy, 1732);
    const int red = sampleAt(2 * 2599, 2 * 1732 - 2);
    EXPECT_EQ(view().m_anPixR[1732][2599], 65536 - red);
    EXPECT_EQ(view().m_anPix[0][5], 0); // row 0 is no picture row and is not inverted
    EXPECT_EQ(platform::readWholeFile(path), bytes);
}

TEST_F(PgmPictures, ClearRemovesOnlyPgmFilesOfThePicturesFolder) {
    const std::string sub = folder.path() + "night 1/";
    std::filesystem::create_directories(sub + "keep.pgm");
    for (const char* name : {"a.pgm", "B.PGM", "c.Pgm", "d.fit", "pgm"}) platform::writeWholeFile(sub + name, "x");
    std::strcpy(view().m_szFileName, (sub + "d.fit").c_str());
    host.answerMessage(sub, "Alle PGM-Files (*.pgm) hier löschen?", platform::IDNO);
    app.routeCommand(kFileClearPgm);
    EXPECT_TRUE(std::filesystem::exists(sub + "a.pgm"));
    host.answerMessage(sub, "Alle PGM-Files (*.pgm) hier löschen?", platform::IDYES);
    host.answerMessage("PGM-Dateien geöscht");
    app.routeCommand(kFileClearPgm);
    for (const char* name : {"a.pgm", "B.PGM", "c.Pgm"}) EXPECT_FALSE(std::filesystem::exists(sub + name)) << name;
    for (const char* name : {"d.fit", "pgm", "keep.pgm"}) EXPECT_TRUE(std::filesystem::exists(sub + name)) << name;
    host.verifyDone();
}

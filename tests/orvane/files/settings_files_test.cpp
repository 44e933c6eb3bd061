/*
 * Tests for the camera, observer and star settings files: exact bytes on write, values read back,
 * and the outcome a read reports. Each test works in its own ScratchFolder. Each read returns a
 * SettingsFileResult: Read, Incomplete, WrongFile, Invalid or Unreadable, plus, where the code
 * sets them, a count of missing keys or the file's first line. Writes are checked twice, byte for
 * byte through Contents and by reading the file back. A write cut short by a size limit must leave
 * the old file, or no file, behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/files/settings_files.h"
#include "platform/files.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;

using testing_support::ScratchFolder;

namespace {

// Opens in binary mode so CR LF pairs reach the comparison unchanged; a file that cannot be opened
// yields an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SettingsFiles, CameraAndObserverFilesAreWrittenInOrderWithCrLfAndReadBackEqual) {
    ScratchFolder folder;
    // The aggregate order is name, chip size, pixel pitch, binning, ISO, telescope name and focal
    // length, as the expected bytes below show.
    const CameraFileFields camera{"QHY8L", "17,4 x 25,1 mm", "7,8 µm", "1 x 1", "Gain 10", "Newton 200", "800 mm"};
    ASSERT_TRUE(WriteCameraFile(folder.file("QHY8L.cam"), camera));
    // Two sections separated by one blank line, and every line, the last one included, ends in CR
    // LF.
    EXPECT_EQ(Contents(folder.file("QHY8L.cam")),
              "[Camera]\r\nName=QHY8L\r\nChipsize=17,4 x 25,1 mm\r\nPixelabstand=7,8 µm\r\nBinning=1 x 1\r\n"
              "ISO=Gain 10\r\n\r\n[Telescope]\r\nName=Newton 200\r\nBrennweite=800 mm\r\n");
    CameraFileFields cameraRead;
    EXPECT_EQ(ReadCameraFile(folder.file("QHY8L.cam"), cameraRead).outcome, SettingsFileRead::Read);
    EXPECT_EQ(cameraRead.focalLength, "800 mm");
    EXPECT_EQ(cameraRead.pixelPitch, camera.pixelPitch);

    // Observer and location of 90 characters come back whole.
    const ObserverFileFields observer{std::string(90, 'o'), std::string(90, 'l'), "MUS", "Max Muster", "MAX"};
    ASSERT_TRUE(WriteObserverFile(folder.file("a.obs"), observer));
    ObserverFileFields read;
    EXPECT_EQ(ReadObserverFile(folder.file("a.obs"), read).outcome, SettingsFileRead::Read);
    EXPECT_EQ(read.name, observer.name);
    EXPECT_EQ(read.location, observer.location);
    EXPECT_EQ(read.code2, "MAX");

    // A camera file is no observer file: the fields stay. A missing key of the first observer is counted.
    ObserverFileFields kept = observer;
    EXPECT_EQ(ReadObserverFile(folder.file("QHY8L.cam"), kept).outcome, SettingsFileRead::WrongFile);
    EXPECT_EQ(kept.name, observer.name);
    // This file has LF line ends only; the first observer section holds just a name, the second
    // holds a name and a code.
    folder.write("part.obs", "[Beobachter]\nName=Erika\n[Beobachter2]\nName=B\nKurzel=BB\n");
    const SettingsFileResult part = ReadObserverFile(folder.file("part.obs"), kept);
    EXPECT_EQ(part.outcome, SettingsFileRead::Incomplete);
    EXPECT_EQ(part.missing, 2);
    // Unlike the WrongFile case, an Incomplete read overwrites the fields: the missing location
    // becomes empty instead of keeping its 90 characters.
    EXPECT_EQ(kept.location, "");
    // A file that does not exist is reported as Unreadable.
    EXPECT_EQ(ReadCameraFile(folder.file("none.cam"), cameraRead).outcome, SettingsFileRead::Unreadable);
}

TEST(SettingsFiles, StarFileKeepsEveryValueAndIsRefusedWithoutItsFirstSection) {
    ScratchFolder folder;
    StarFileFields star;
    star.name = "Cyg SynEA";
    // Written with six decimals, so 0.8123456 appears as 0.812346 in the expected prefix.
    star.fourierPeriod = 0.8123456;
    // The value 2 is stored as AuswahlMin=1 and reads back as 1, not as 2.
    star.extremaMin = 2; // written as a minimum
    star.compNames[0] = "C1";
    star.compMags[0] = 11.2f;
    star.compMags[1] = 11.8f;
    star.compMags[3] = 12.5f;
    // The catalogue period keeps all nine decimals on disk and compares exactly equal after the
    // read.
    star.catPeriod = 0.123456789;
    star.catEpoch = 2459000.123456;
    ASSERT_TRUE(WriteStarFile(folder.file("a.star"), star));
    const std::string bytes = Contents(folder.file("a.star"));
    EXPECT_EQ(bytes.rfind("[StarName]\r\nname=Cyg SynEA\r\nBAVname=_\r\n\r\n[FPeriode]\r\nFPeriode=0.812346\r\n", 0),
              0u);
    EXPECT_NE(bytes.find("AuswahlMin=1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("KPeriode=0.123456789\r\n"), std::string::npos);

    StarFileFields read;
    // With the last argument false, the preset "TR" survives the read; with true and an empty
    // field, the field stays empty.
    read.filter = "TR";
    EXPECT_EQ(ReadStarFile(folder.file("a.star"), read, false).outcome, SettingsFileRead::Read);
    EXPECT_EQ(read.catPeriod, 0.123456789);
    EXPECT_EQ(read.catEpoch, 2459000.123456);
    EXPECT_EQ(read.extremaMin, 1);
    EXPECT_EQ(read.filter, "TR"); // the filter field was not empty
    // The "_" written for an empty BAV name, type and filter reads as empty again.
    EXPECT_NE(bytes.find("Typ=_\r\n\r\n[Camera]\r\nFilter=_\r\n"), std::string::npos);
    EXPECT_EQ(read.type, "");
    EXPECT_EQ(read.bavName, "");
    StarFileFields withFilter = read;
    withFilter.filter.clear();
    ASSERT_EQ(ReadStarFile(folder.file("a.star"), withFilter, true).outcome, SettingsFileRead::Read);
    EXPECT_EQ(withFilter.filter, "");
    // No mag3: three stars, whatever mag4 says.
    EXPECT_EQ(StarCountOf(read.compMags), 3);
    // Five non-zero magnitudes give 6 and the earlier case gives 3: the count is the number of
    // leading non-zero magnitudes plus one.
    const float all[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(StarCountOf(all), 6);

    // Text stands before the first section, so the read is Invalid, leaves the fields alone and
    // reports the first 20 characters of the file.
    folder.write("late.star", "; a comment first     [StarName]\r\nname=x\r\n");
    StarFileFields kept = read;
    const SettingsFileResult late = ReadStarFile(folder.file("late.star"), kept, true);
    EXPECT_EQ(late.outcome, SettingsFileRead::Invalid);
    EXPECT_EQ(late.firstLine, "; a comment first   ");
    EXPECT_EQ(kept.name, "Cyg SynEA");
    // Only the name is present: it is taken, and missing values such as the catalogue period are
    // reset to 0.
    folder.write("short.star", "[StarName]\nname=y\n");
    const SettingsFileResult shortRead = ReadStarFile(folder.file("short.star"), kept, true);
    EXPECT_EQ(shortRead.outcome, SettingsFileRead::Incomplete);
    EXPECT_EQ(kept.name, "y");
    EXPECT_EQ(kept.catPeriod, 0.0);
}

TEST(SettingsFiles, NamePartsThatCannotNameAFileAreRefused) {
    // Path separators of both kinds, a semicolon, a tab and any "..", even inside a word, are
    // refused, while a single dot and the empty string pass.
    for (const char* bad : {"a/b", "a\\b", "a;b", "..", "a\tb", "x..y"}) EXPECT_TRUE(IsRefusedNamePart(bad)) << bad;
    for (const char* good : {"", "QHY8L", "Cyg SynEA", "Atik 4021.1"}) EXPECT_FALSE(IsRefusedNamePart(good)) << good;
}

TEST(SettingsFiles, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
    const CameraFileFields camera{"QHY8L", "17,4 x 25,1 mm", "7,8 µm", "1 x 1", "Gain 10", "Newton 200", "800 mm"};
    const ObserverFileFields observer{"Erika Muster", "Berlin", "MUS", "Max Muster", "MAX"};
    StarFileFields star;
    star.name = "Cyg SynEA";
    const std::function<bool(const std::string&)> writers[] = {
        [&](const std::string& path) { return WriteCameraFile(path, camera); },
        [&](const std::string& path) { return WriteObserverFile(path, observer); },
        [&](const std::string& path) { return WriteStarFile(path, star); },
    };
    // Each of the three writers runs once over an existing file and once into an empty folder.
    const std::string old = "[Old]\r\nkey=value\r\n";
    for (std::size_t w = 0; w < std::size(writers); ++w)
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::to_string(w) + (existing ? " over an old file" : " a new file"));
            ScratchFolder folder;
            const std::string path = folder.file("x.ini");
            if (existing) folder.write("x.ini", old);
            bool written = true;
            {
                // Room for the first key or two, not for the whole file.
                testing_support::FileSizeLimit fullDisk(old.size() + 40);
                written = writers[w](path);
            }
            EXPECT_FALSE(written);
            // The old bytes must still be there, or, for a new file, nothing at all.
            EXPECT_EQ(platform::readWholeFile(path), existing ? std::optional<std::string>(old) : std::nullopt);
            // Listing the folder proves that no temporary or partial file was left beside the
            // target.
            EXPECT_EQ(platform::findFiles(folder.path(), "*"),
                      existing ? std::vector<std::string>{"x.ini"} : std::vector<std::string>{});
        }
}

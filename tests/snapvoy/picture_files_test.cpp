// Save As by the extension of the chosen name, and opening BMP files, with the user's answers scripted.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "snapvoy/app/picture_files.h"
#include "tests/snapvoy/test_pictures.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace snapvoy;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the bytes come back unchanged and the signature checks below can
// compare raw prefixes.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files in a folder and its sub-folders, relative to it.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
    // Sorted so that the comparison with an expected list does not depend on the order in which
    // the directory is walked.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Each case maps a chosen name to the file that should appear and its leading signature. A bare
// name gets ".jpg" appended, an upper-case ".JPG" is kept as typed, and ".tif" is refused. The
// last case checks that the dot in the folder name "v1.2" does not count as an extension, so
// "v1.2/shot" becomes "v1.2/shot.jpg".
TEST(SavePicture, TheExtensionOfTheChosenNameDecidesTheFormat) {
    struct Case {
        const char* chosen;
        const char* written; // nullptr: nothing written, a message names the known extensions
        const char* magic;
    };
    const Case cases[] = {
        {"shot", "shot.jpg", "\xff\xd8\xff"},
        {"shot.JPG", "shot.JPG", "\xff\xd8\xff"},
        {"shot.jpeg", "shot.jpeg", "\xff\xd8\xff"},
        {"shot.png", "shot.png", "\x89PNG"},
        {"shot.gif", "shot.gif", "GIF89a"},
        {"shot.bmp", "shot.bmp", "BM"},
        {"shot.tif", nullptr, nullptr},
        {"v1.2/shot", "v1.2/shot.jpg", "\xff\xd8\xff"},
    };
    const QImage picture = snapvoy_test::cornerFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        testing_support::ScratchFolder folder;
        // Made for every case so that the last case has a folder to write into; filesIn lists
        // regular files only, so the empty folder never shows up in the results.
        fs::create_directory(folder.file("v1.2"));
        testing_support::TestHost host;
        host.setCurrentFolder(folder.path());
        host.answerFileDialog({folder.file(c.chosen)});
        // Only a refused extension expects a message, and the scripted answer must mention every
        // accepted extension.
        if (!c.written) host.answerMessage(".jpg, .jpeg, .png, .gif and .bmp");
        EXPECT_EQ(savePictureAs(host, picture), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{c.written});
            // rfind with position 0 is a prefix test, so it returns 0 only when the file starts
            // with the format's signature.
            EXPECT_EQ(readFile(folder.file(c.written)).rfind(c.magic, 0), 0u);
            // A successful save must not show any message, so the script must have consumed
            // nothing.
            EXPECT_TRUE(host.messages().empty());
        } else {
            EXPECT_TRUE(filesIn(folder.path()).empty());
        }
    }
}

TEST(SavePicture, AppendingJpgAsksBeforeItReplacesAFile) {
    // Runs once with each answer to the replace question. Yes overwrites shot.jpg with JPEG data
    // and returns true. No leaves the old bytes in place and returns false.
    for (int answer : {platform::IDYES, platform::IDNO}) {
        testing_support::ScratchFolder folder;
        const std::string old = folder.write("shot.jpg", "old picture");
        testing_support::TestHost host;
        host.answerFileDialog({folder.file("shot")});
        host.answerMessage("shot.jpg already exists", answer);
        EXPECT_EQ(savePictureAs(host, snapvoy_test::cornerFixture()), answer == platform::IDYES);
        if (answer == platform::IDYES)
            EXPECT_EQ(readFile(old).rfind("\xff\xd8\xff", 0), 0u);
        else
            EXPECT_EQ(readFile(old), "old picture");
        // Under either answer, the typed name "shot" never becomes a file of its own.
        EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"shot.jpg"});
    }
}

TEST(SavePicture, AnEmptyPictureIsNotOfferedForSaving) {
    testing_support::ScratchFolder folder;
    testing_support::TestHost host;
    host.answerMessage("Nothing to save");
    EXPECT_FALSE(savePictureAs(host, QImage()));
    // An empty picture is refused before any file dialog opens.
    EXPECT_TRUE(host.fileDialogs().empty());
    EXPECT_TRUE(filesIn(folder.path()).empty());
}

TEST(SavePicture, AFailedWriteIsSaidAndLeavesNoPartialFile) {
    testing_support::ScratchFolder folder;
    // The target name is taken by a non-empty folder, so the write has to fail. The file inside
    // the folder shows that the folder was not removed.
    fs::create_directory(folder.file("shot.png")); // a folder where the file should go cannot be replaced
    folder.write("shot.png/inside", "kept");
    // Two ways to fail: a parent folder that does not exist, and a folder already standing at the
    // target name.
    for (const char* chosen : {"missing/shot.png", "shot.png"}) {
        SCOPED_TRACE(chosen);
        testing_support::TestHost host;
        host.answerFileDialog({folder.file(chosen)});
        host.answerMessage(std::string("Could not save \"") + folder.file(chosen));
        EXPECT_FALSE(savePictureAs(host, snapvoy_test::cornerFixture()));
        // After either failure, the pre-existing file is the only one in the scratch folder, so no
        // partial file was left behind.
        EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"shot.png/inside"});
    }
}

TEST(OpenBitmap, ReadsBmpsOf8And24BitsAndRefusesDamagedOnes) {
    testing_support::ScratchFolder folder;
    const QImage picture = snapvoy_test::cornerFixture();
    const std::string rgb = folder.file("rgb.bmp"), grey = folder.file("grey.bmp");
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(rgb), "BMP"));
    // Converting to grey before indexing keeps the palette within 256 entries, so the BMP is
    // written with 8 bits per pixel.
    const QImage indexed = picture.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(indexed.save(QString::fromStdString(grey), "BMP"));
    // In the standard BMP header, byte 28 holds the bits per pixel. Checking it for 8 ensures the
    // 8-bit read path is really exercised.
    ASSERT_EQ(readFile(grey)[28], 8);

    testing_support::TestHost host;
    const std::optional<QImage> colour = openBitmap(host, rgb);
    ASSERT_TRUE(colour);
    EXPECT_TRUE(snapvoy_test::samePixels(*colour, picture));
    const std::optional<QImage> eight = openBitmap(host, grey);
    ASSERT_TRUE(eight);
    EXPECT_TRUE(snapvoy_test::samePixels(*eight, indexed));

    const std::string whole = readFile(rgb);
    const std::string cut = folder.write("cut.bmp", whole.substr(0, 40));
    const std::string png = folder.file("named.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    // Three bad inputs: a file cut to 40 bytes, PNG data under a .bmp name, and a file that does
    // not exist. Each must produce a message naming the path and return no image.
    for (const std::string& damaged : {cut, png, folder.file("absent.bmp")}) {
        host.answerMessage("Cannot open \"" + damaged + "\"");
        EXPECT_FALSE(openBitmap(host, damaged)) << damaged;
    }
}

// Save As and Open start where the desktop keeps the user's pictures, whatever folder snapvoy was started in.
TEST(PictureFolder, TheDesktopsPicturesFolderWhenItExistsElseHome) {
    struct Case {
        const char* what;
        const char* userDirs; // the desktop's names of the user's folders; nullptr: none
        const char* created;  // a folder made in the home folder; nullptr: none
        const char* expected; // in the home folder; "" for the home folder itself
    };
    const Case cases[] = {
        {"no pictures folder", nullptr, nullptr, ""},
        {"the usual name", nullptr, "Pictures", "Pictures"},
        {"a German desktop", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder", "Bilder"},
        {"named but missing", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, ""},
    };
    // Saved so that the loop's changes to HOME can be undone after the last case.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchFolder home;
        // Written under "config" because XDG_CONFIG_HOME is pointed there below, which is where
        // the desktop's folder names are looked up.
        if (c.userDirs) home.write("config/user-dirs.dirs", c.userDirs);
        if (c.created) fs::create_directory(home.file(c.created));
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        // fs::equivalent compares the folders themselves rather than their spelling, so
        // differences in separators or links between the two paths do not matter.
        EXPECT_TRUE(fs::equivalent(pictureFolder(), home.path() + c.expected)) << pictureFolder();
    }
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

/*
 * Checks the platform file helpers against a real file system: splitting and resolving paths,
 * wildcard matching, folder listing, whole-file reads and writes, a text file class with CR LF
 * conversion, and what rewrites and appends leave behind when a write fails. FilesTest gives each
 * test a fresh folder, and its path helper builds names inside it. Failures are provoked by
 * FileSizeLimit, which the tests expect to make writes beyond its size fail with EFBIG, by folders
 * and read-only files in the way, and by child processes that end while a file is still open.
 */
#include "platform/files.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs and tests apart; removing first clears what
    // an earlier run with the same id left.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("platform_files_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // path("") gives the folder itself with a trailing separator, which the listing tests pass as
    // the folder.
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

private:
    fs::path folder_;
};

// The split falls after the last separator of either kind, and the folder keeps that separator, as
// the mixed "Help\sub/" case shows.
TEST(FilesPath, FolderAndFileNameAcceptBothSeparators) {
    struct Case {
        std::string path;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {"C:\\data\\star.txt", "C:\\data\\", "star.txt"},
        {"/home/u/star.txt", "/home/u/", "star.txt"},
        {"Help\\sub/Hilfe.rtf", "Help\\sub/", "Hilfe.rtf"},
        {"star.txt", "", "star.txt"},
        {"/star.txt", "/", "star.txt"},
        {"data/", "data/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(platform::fileNameOf(c.path), c.name) << c.path;
    }
}

// Backslashes become slashes, a slash is added when the folder lacks one, an absolute name
// replaces the folder and an empty folder leaves the name as it is.
TEST(FilesPath, ResolveAgainstAFolder) {
    struct Case {
        std::string folder;
        std::string name;
        std::string resolved;
    };
    const Case cases[] = {
        {"/home/u/data", "star.txt", "/home/u/data/star.txt"},
        {"/home/u/data/", "Help\\Hilfe_Faltung.rtf", "/home/u/data/Help/Hilfe_Faltung.rtf"},
        {"\\stored\\folder", "a.txt", "/stored/folder/a.txt"},
        {"/home/u/data", "/abs/star.txt", "/abs/star.txt"},
        {"/home/u/data", "\\abs\\star.txt", "/abs/star.txt"},
        {"", "star.txt", "star.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::resolveAgainst(c.folder, c.name), c.resolved) << c.folder << " + " << c.name;

    // A leading backslash counts as absolute like a slash; an empty path does not.
    EXPECT_TRUE(platform::isAbsolutePath("/a"));
    EXPECT_TRUE(platform::isAbsolutePath("\\a"));
    EXPECT_FALSE(platform::isAbsolutePath("a/b"));
    EXPECT_FALSE(platform::isAbsolutePath(""));
}

// Matching ignores case, and a name without a dot matches patterns whose extension part is "*" or
// empty. In "abcabd" against "*abd" the star must take "abc" before "abd" can match the rest.
TEST(FilesWildcard, MatchesLikeTheWindowsFinder) {
    struct Case {
        std::string_view name;
        std::string_view pattern;
        bool matches;
    };
    const Case cases[] = {
        {"STAR.TXT", "*.txt", true},
        {"star.txt", "s?ar.*", true},
        {"star.txt", "s?r.*", false},
        {"star", "*.*", true}, // no extension is an empty one
        {"star", "st*.*", true},
        {"star", "*.", true},
        {"star.txt", "*.", false},
        {"a.b.c", "*.c", true},
        {"a.b.c", "*.b", false},
        {"abcabd", "*abd", true}, // the star has to give back characters
        {"abcabc", "a*c*d", false},
        {"ab", "a?b", false},
        {"", "*", true},
        {"x", "", false},
        {"data_01.fts", "DATA_??.FTS", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// The expected order puts "A0.txt" before "a.txt", a byte order where 'A' comes first; "b.TXT"
// matches "*.txt" despite its case, and the folder "folder.txt" is left out.
TEST_F(FilesTest, FindFilesListsMatchingFilesSortedByName) {
    for (const char* name : {"b.TXT", "a.txt", "c.dat", "A0.txt"})
        ASSERT_TRUE(platform::writeWholeFile(path(name), "x"));
    fs::create_directory(path("folder.txt"));

    EXPECT_EQ(platform::findFiles(path(""), "*.txt"), (std::vector<std::string>{"A0.txt", "a.txt", "b.TXT"}));
    EXPECT_EQ(platform::findFiles(path(""), "c.*"), std::vector<std::string>{"c.dat"});
    // A missing folder gives an empty list, not a failure.
    EXPECT_TRUE(platform::findFiles(path("missing"), "*.*").empty());
    // Folders are listed apart from the files.
    fs::create_directory(path("a_folder"));
    EXPECT_EQ(platform::findFolders(path("")), (std::vector<std::string>{"a_folder", "folder.txt"}));
    EXPECT_TRUE(platform::findFolders(path("missing")).empty());
}

TEST_F(FilesTest, WholeFilesKeepEveryByte) {
    // The length 8 is passed so the embedded NUL and the bytes after it are kept.
    const std::string data("a\r\nb\n\0c\xB0", 8);
    ASSERT_TRUE(platform::writeWholeFile(path("data.bin"), data));
    EXPECT_EQ(platform::readWholeFile(path("data.bin")), data);

    ASSERT_TRUE(platform::writeWholeFile(path("empty"), ""));
    EXPECT_EQ(platform::readWholeFile(path("empty")), "");

    EXPECT_EQ(platform::readWholeFile(path("missing")), std::nullopt);
    // Reading the folder itself yields no content at all rather than an empty string.
    EXPECT_EQ(platform::readWholeFile(path("")), std::nullopt); // a folder
}

TEST_F(FilesTest, TextFileWritesCrLfLikeWindowsTextMode) {
    platform::TextFile file;
    ASSERT_TRUE(file.open(path("out.txt"), "w+"));
    // printf returns the characters before conversion: "7\t2.500\n" is 8, although 9 bytes reach
    // the file once the newline becomes CR LF.
    EXPECT_EQ(file.printf("%d\t%.3f\n", 7, 2.5), 8);
    EXPECT_EQ(file.printf("%s", "end\n\nx\r\n"), 8);
    EXPECT_TRUE(file.close());
    // Like the Windows runtime, a CR already in the text gets another one.
    EXPECT_EQ(platform::readWholeFile(path("out.txt")), "7\t2.500\r\nend\r\n\r\nx\r\r\n");

    // a+ keeps the earlier content and adds after it.
    ASSERT_TRUE(file.open(path("out.txt"), "a+"));
    file.printf("more\n");
    // A whole text written at once converts the same; percent signs are plain characters there.
    EXPECT_TRUE(file.write("\n100%\n\nx\r\ny"));
    // An empty write still counts as success while the file is open.
    EXPECT_TRUE(file.write(""));
    file.close();
    EXPECT_EQ(platform::readWholeFile(path("out.txt")),
              "7\t2.500\r\nend\r\n\r\nx\r\r\nmore\r\n\r\n100%\r\n\r\nx\r\r\ny");
    EXPECT_FALSE(file.write("closed"));

    // Reopening with w+ empties the file even when nothing is written.
    ASSERT_TRUE(file.open(path("out.txt"), "w+"));
    file.close();
    EXPECT_EQ(platform::readWholeFile(path("out.txt")), "");
}

TEST_F(FilesTest, TextFileReadsLfAndCrLfLines) {
    // The text mixes CR LF, bare LF, a CR LF alone and a last line with no newline.
    ASSERT_TRUE(platform::writeWholeFile(path("in.txt"), "one\r\ntwo\n\r\n\nlast"));
    platform::TextFile file;
    ASSERT_TRUE(file.open(path("in.txt"), "r"));
    std::vector<std::string> lines;
    std::string line;
    while (file.readLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "", "last"}));
    // After the end, readLine returns false and leaves the line empty.
    EXPECT_FALSE(file.readLine(line));
    EXPECT_EQ(line, "");
}

// Each failing call returns false or -1 instead of throwing, and a failed open leaves the object
// closed.
TEST_F(FilesTest, FailuresAreReportedNotThrown) {
    const std::string inMissingFolder = path("missing/out.txt");
    platform::TextFile file;
    EXPECT_FALSE(file.open(inMissingFolder, "w+"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.printf("x\n"), -1);
    std::string line;
    EXPECT_FALSE(file.readLine(line));
    EXPECT_FALSE(file.open(path("missing.txt"), "r"));
    // Modes outside the ones used elsewhere, such as "x" or an empty one, are refused.
    EXPECT_FALSE(file.open(path("any.txt"), "x"));
    EXPECT_FALSE(file.open(path("any.txt"), ""));

    EXPECT_FALSE(platform::writeWholeFile(inMissingFolder, "x"));
    // Writing does not create missing folders on the way.
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(FilesTest, ModifiedTimeAndExistence) {
    ASSERT_TRUE(platform::writeWholeFile(path("f.txt"), "x"));
    // utimensat sets both times directly, so the modification time read back is known exactly.
    const timespec times[2] = {{1600000000, 0}, {1700000000, 0}}; // access, modification
    ASSERT_EQ(::utimensat(AT_FDCWD, path("f.txt").c_str(), times, 0), 0);

    EXPECT_EQ(platform::fileModifiedTime(path("f.txt")), 1700000000);
    EXPECT_EQ(platform::fileModifiedTime(path("missing")), std::nullopt);
    EXPECT_TRUE(platform::fileExists(path("f.txt")));
    EXPECT_FALSE(platform::fileExists(path("missing")));
    EXPECT_FALSE(platform::fileExists(path(""))); // a folder is no file
}

} // namespace

namespace {

// A missing file shows as "<missing>", so a failed comparison says the file is gone rather than
// empty.
std::string contentOf(const std::string& path) { return platform::readWholeFile(path).value_or("<missing>"); }

// A failed write must leave no temporary file behind: the names in the folder.
std::vector<std::string> namesIn(const std::string& folder) {
    // Sorted, so the list compares the same whatever order the directory yields.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Every way of writing a file anew, on a disk that fills part-way: the old bytes stay, nothing else is left,
// and the cause is named.
TEST_F(FilesTest, AFailedRewriteLeavesTheOldFileWhole) {
    // The old content is written before the limit applies; under it the 50000 new bytes stop at
    // 4096, so the rewrite must fail while the 10000 old bytes stay whole.
    const std::string old(10000, 'o');
    const std::string longer(50000, 'n');
    using Rewrite = std::function<bool(const std::string&, std::string&)>;
    const std::pair<const char*, Rewrite> rewrites[] = {
        {"writeWholeFile",
         [&](const std::string& p, std::string& error) { return platform::writeWholeFile(p, longer, &error); }},
        {"TextFile w",
         [&](const std::string& p, std::string& error) {
             platform::TextFile file;
             // The result of write is ignored: this path is expected to report the failure at
             // close, and error() names the cause.
             if (!file.open(p, "w")) return false;
             file.write(longer);
             const bool closed = file.close();
             error = file.error();
             return closed;
         }},
    };
    for (const auto& [name, rewrite] : rewrites) {
        const std::string target = path("settings.txt");
        ASSERT_TRUE(platform::writeWholeFile(target, old));
        std::string error;
        {
            // Scoped so the limit is lifted before the checks and the second rewrite.
            testing_support::FileSizeLimit fullDisk(4096);
            EXPECT_FALSE(rewrite(target, error)) << name;
        }
        EXPECT_EQ(contentOf(target), old) << name;
        EXPECT_EQ(error, platform::describeError(EFBIG)) << name;
        // Only the target is left: whatever held the partial new bytes must be gone.
        EXPECT_EQ(namesIn(path("")), std::vector<std::string>{"settings.txt"}) << name;
        // The same rewrite with room for it replaces the whole file.
        EXPECT_TRUE(rewrite(target, error)) << name;
        EXPECT_EQ(contentOf(target), longer) << name;
    }
}

TEST_F(FilesTest, AFolderOrAReadOnlyFileIsNotReplaced) {
    fs::create_directories(path("folder"));
    std::string error;
    // Writing onto a folder fails with EISDIR and leaves the folder in place.
    EXPECT_FALSE(platform::writeWholeFile(path("folder"), "x", &error));
    EXPECT_EQ(error, platform::describeError(EISDIR));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    platform::TextFile file;
    EXPECT_FALSE(file.open(path("folder"), "w"));
    EXPECT_EQ(file.error(), platform::describeError(EISDIR));

    ASSERT_TRUE(platform::writeWholeFile(path("locked.txt"), "old"));
    // Without owner write permission the rewrite must fail, keep "old" and leave no other name
    // behind.
    fs::permissions(path("locked.txt"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(platform::writeWholeFile(path("locked.txt"), "new", &error));
    EXPECT_EQ(contentOf(path("locked.txt")), "old");
    EXPECT_EQ(namesIn(path("")), (std::vector<std::string>{"folder", "locked.txt"}));
}

TEST_F(FilesTest, ARewriteKeepsModeAndLink) {
    ASSERT_TRUE(platform::writeWholeFile(path("data.txt"), "old"));
    fs::permissions(path("data.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(path("data.txt"), path("link.txt"));
    // Writing through the link changes the file it points to; the link stays a link and the file
    // keeps its mode.
    ASSERT_TRUE(platform::writeWholeFile(path("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(contentOf(path("data.txt")), "new");
    EXPECT_EQ(fs::status(path("data.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// An append on a disk that fills part-way leaves the file at its old length; a file it created goes again.
TEST_F(FilesTest, AFailedAppendCutsTheFileBack) {
    // 3000 old bytes plus the 5000-byte record make 8000, so the limit of 4096 is crossed part-way
    // through the append; the new file, with 5000 bytes, fails too.
    const std::string old(3000, 'o');
    const std::string record(5000, 'r');
    using Append = std::function<bool(const std::string&, std::string&)>;
    const std::pair<const char*, Append> appends[] = {
        {"appendWhole",
         [&](const std::string& p, std::string& error) { return platform::appendWhole(p, record, &error); }},
        {"TextFile a+",
         [&](const std::string& p, std::string& error) {
             platform::TextFile file;
             // a+ appends to the end, so the whole record comes after the old bytes.
             if (!file.open(p, "a+")) return false;
             file.printf("%s", record.c_str());
             const bool closed = file.close();
             error = file.error();
             return closed;
         }},
    };
    for (const auto& [name, append] : appends) {
        const std::string target = path("minima.txt");
        ASSERT_TRUE(platform::writeWholeFile(target, old));
        std::string error;
        {
            testing_support::FileSizeLimit fullDisk(4096);
            EXPECT_FALSE(append(target, error)) << name;
            // The append that created new.txt must delete it again, as the check after the block
            // shows.
            EXPECT_FALSE(append(path("new.txt"), error)) << name;
        }
        EXPECT_EQ(contentOf(target), old) << name;
        EXPECT_FALSE(fs::exists(path("new.txt"))) << name;
        EXPECT_EQ(error, platform::describeError(EFBIG)) << name;
        // With the limit lifted the same append succeeds and lands right after the old bytes.
        EXPECT_TRUE(append(target, error)) << name;
        EXPECT_EQ(contentOf(target), old + record) << name;
        fs::remove(target);
    }
}

namespace {

// A program stopped while it wrote `path` anew: its temporary file stays beside the old file, and its process no
// longer runs.
void writeAndStopBeforeTheRename(const std::string& path) {
    // The child opens and writes, then ends through _exit, which skips destructors, so TextFile
    // never closes and the file it left in progress stays on disk.
    const pid_t child = ::fork();
    if (child == 0) {
        platform::TextFile file; // never closed: the program stops while the file is open
        ::_exit(file.open(path, "w") && file.write("half") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child exits with 0 only when both open and write succeeded; anything else stops this
    // test.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
}

} // namespace

// Any valid name can be written anew, up to the longest one the file system takes (255 bytes, also of multi-byte
// characters); the temporary file a stopped program left beside such a file is found and removed, and that of
// another long file that begins alike stays.
TEST_F(FilesTest, NamesOfEveryValidLengthAreWrittenAndTheirStaleTemporaryFilesRemoved) {
    std::string umlauts;
    while (umlauts.size() + 2 <= 248) umlauts += "\xc3\xa4"; // "ä" as UTF-8
    // Names are 5, 234, 255 and 254 bytes long; each neighbour shares most of its name with the
    // target but differs near the end, so cleaning up one must not take the other's temporary
    // file.
    const std::pair<std::string, std::string> namesAndNeighbours[] = {
        {"s.ini", "t.ini"},
        {std::string(230, 'n') + ".txt", std::string(229, 'n') + "m.txt"},
        {std::string(251, 'n') + ".png", std::string(250, 'n') + "m.png"},
        {umlauts + "\xc3\xa4.ini", umlauts + "\xc3\xb6.ini"}, // ...ä.ini, ...ö.ini
    };
    for (const auto& [name, neighbourName] : namesAndNeighbours) {
        const std::string target = path(name);
        const std::string neighbour = path(neighbourName);
        std::string error;
        EXPECT_TRUE(platform::writeWholeFile(target, "old", &error)) << name.size() << ": " << error;
        platform::TextFile file;
        // The TextFile rewrite is checked beside writeWholeFile at each length.
        EXPECT_TRUE(file.open(target, "w") && file.write("new") && file.close()) << name.size() << file.error();
        EXPECT_EQ(contentOf(target), "new") << name.size();
        ASSERT_TRUE(platform::writeWholeFile(neighbour, "other"));

        writeAndStopBeforeTheRename(target);
        writeAndStopBeforeTheRename(neighbour);
        // Target, neighbour and the two temporaries left by the stopped children.
        EXPECT_EQ(namesIn(path("")).size(), 4u) << name.size();
        // Only the target's temporary goes; the target still holds "new", as the stopped write
        // never replaced it.
        platform::removeStaleTemporaryFiles(target);
        const std::vector<std::string> left = namesIn(path(""));
        EXPECT_EQ(left.size(), 3u) << name.size();
        EXPECT_EQ(std::count(left.begin(), left.end(), name), 1) << name.size();
        EXPECT_EQ(contentOf(target), "new") << name.size();
        platform::removeStaleTemporaryFiles(neighbour);
        // Cleaning for the neighbour removes its own temporary, leaving just the two files.
        EXPECT_EQ(namesIn(path("")).size(), 2u) << name.size();
        fs::remove(target);
        fs::remove(neighbour);
    }
}

/*
 * Tests reading and writing of INI-style profile files through getProfileString, getProfileInt,
 * writeProfileString and writeProfileStrings. Each test gets a fresh temporary folder. The reading
 * tests share kSettings, which mixes CRLF and LF line ends and holds padded and quoted values, a
 * comment line, a number with trailing letters and a last line without a line end. Section and key
 * names match regardless of case. Writes produce CRLF line ends, replace a key in place, add a
 * missing key after its section's last non-blank line and start a missing section after a blank
 * line. A failed write leaves the old file and no temporary file.
 */
#include "platform/profile.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("platform_profile_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are added back to the folder before removal, and the error_code overloads
        // keep a failed cleanup from throwing out of TearDown.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Sorted so the comparison does not depend on directory order. It is used to show no temporary
    // file was left behind.
    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path folder_;
};

// Mixed line ends, as a file edited by hand on both systems may have.
constexpr char kSettings[] = "; settings\r\n"
                             "[General]\r\n"
                             "  Path = /home/u/data  \r\n"
                             "Name=\"quoted value\"\n"
                             "Single= 'x y' \r\n"
                             ";Hidden=1\n"
                             "Count= 42abc\r\n"
                             "Negative=-7\n"
                             "Empty=\n"
                             "Quote=\"\n"
                             "Inner=a \"b\" c\n"
                             "\n"
                             "[ Other ]\n"
                             "Path=other\n"
                             "OnlyHere=1";

TEST_F(ProfileTest, ReadsValuesLikeWindows) {
    const std::string file = path("settings.ini");
    ASSERT_TRUE(platform::writeWholeFile(file, kSettings));

    struct Case {
        std::string file;
        std::string section;
        std::string key;
        std::string defaultValue;
        std::size_t bufferSize;
        std::string expected;
    };
    const std::string missing = path("missing.ini");
    // The buffer size counts a terminating zero. A size of 5 yields at most 4 characters, so
    // /home/u/data becomes /hom. Sizes 1 and 0 give an empty string, and the default abcdef in
    // size 4 becomes abc.
    const Case cases[] = {
        {missing, "General", "Path", "dflt", 256, "dflt"},
        {file, "general", "PATH", "dflt", 256, "/home/u/data"},
        {file, "General", "Name", "", 256, "quoted value"},
        {file, "General", "Single", "", 256, "x y"},
        {file, "General", "Quote", "", 256, "\""},
        {file, "General", "Inner", "", 256, "a \"b\" c"},
        {file, "General", "Empty", "dflt", 256, ""},
        {file, "General", "Hidden", "dflt", 256, "dflt"},   // commented out
        {file, "General", "OnlyHere", "dflt", 256, "dflt"}, // belongs to another section
        {file, "Missing", "Path", "dflt", 256, "dflt"},
        {file, "OTHER", "path", "dflt", 256, "other"},
        {file, "Other", "OnlyHere", "", 256, "1"}, // last line without line end
        {file, "General", "Path", "", 5, "/hom"},
        {file, "General", "Path", "", 1, ""},
        {file, "General", "Path", "", 0, ""},
        {file, "General", "Missing", "abcdef", 4, "abc"},
        {file, "General", "Missing", "dflt  ", 256, "dflt"}, // trailing blanks of the default go
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::getProfileString(c.file, c.section, c.key, c.defaultValue, c.bufferSize), c.expected)
            << fs::path(c.file).filename() << " [" << c.section << "] " << c.key << " size " << c.bufferSize;
    }
}

TEST_F(ProfileTest, ReadsIntegers) {
    const std::string file = path("settings.ini");
    ASSERT_TRUE(platform::writeWholeFile(file, kSettings));

    // Only the leading digits count: "42abc" reads as 42.
    EXPECT_EQ(platform::getProfileInt(file, "General", "Count", 5), 42);
    EXPECT_EQ(platform::getProfileInt(file, "general", "negative", 5), -7);
    // A value with no leading digits gives 0, not the default, because the key exists.
    EXPECT_EQ(platform::getProfileInt(file, "General", "Name", 5), 0);
    // An empty value falls back to the default, unlike getProfileString, which returns the empty
    // string for the same key.
    EXPECT_EQ(platform::getProfileInt(file, "General", "Empty", 5), 5);
    EXPECT_EQ(platform::getProfileInt(file, "General", "Missing", 5), 5);
    EXPECT_EQ(platform::getProfileInt(path("missing.ini"), "General", "Count", 5), 5);
}

TEST_F(ProfileTest, WritingCreatesTheFileAndAppendsSections) {
    const std::string file = path("new.ini");
    ASSERT_TRUE(platform::writeProfileString(file, "Window", "Left", "10"));
    // A new file starts with the section header, and every line ends in CRLF.
    EXPECT_EQ(platform::readWholeFile(file), "[Window]\r\nLeft=10\r\n");

    ASSERT_TRUE(platform::writeProfileString(file, "Files", "Last", "/data/star 1.txt"));
    // "window" finds the existing [Window] despite the case, and the header keeps its original
    // spelling.
    ASSERT_TRUE(platform::writeProfileString(file, "window", "Top", "20"));
    // A new section goes at the end after a blank line. A new key in an existing section goes
    // right after its last key, before that blank line.
    EXPECT_EQ(platform::readWholeFile(file),
              "[Window]\r\nLeft=10\r\nTop=20\r\n\r\n[Files]\r\nLast=/data/star 1.txt\r\n");

    EXPECT_EQ(platform::getProfileString(file, "files", "last", "", 256), "/data/star 1.txt");
    EXPECT_EQ(platform::getProfileInt(file, "Window", "Top", 0), 20);
    EXPECT_EQ(folderContents(), std::vector<std::string>{"new.ini"}); // no temporary file left behind
}

TEST_F(ProfileTest, WritingReplacesInPlaceAndKeepsOtherLines) {
    const std::string file = path("settings.ini");
    ASSERT_TRUE(platform::writeWholeFile(file, "; top comment\n"
                                               "[General]\n"
                                               "  Path = old  \n"
                                               "Unknown = keep me\n"
                                               "; trailing comment\n"
                                               "\n"
                                               "[Other]\n"
                                               "Path=other"));

    // The replaced line is written fresh as Path=new, losing its padding. The unknown key and both
    // comments keep their text and only gain CRLF ends.
    ASSERT_TRUE(platform::writeProfileString(file, "general", "PATH", "new"));
    ASSERT_TRUE(platform::writeProfileString(file, "General", "Added", "1"));
    ASSERT_TRUE(platform::writeProfileString(file, "Other", "Added", "2"));

    // Added=1 lands after the trailing comment, the last non-blank line of [General], before the
    // blank line that separates sections. The last line of [Other], which had no line end, gets
    // one before Added=2 follows.
    EXPECT_EQ(platform::readWholeFile(file), "; top comment\r\n"
                                             "[General]\r\n"
                                             "Path=new\r\n"
                                             "Unknown = keep me\r\n"
                                             "; trailing comment\r\n"
                                             "Added=1\r\n"
                                             "\r\n"
                                             "[Other]\r\n"
                                             "Path=other\r\n"
                                             "Added=2\r\n");
}

TEST_F(ProfileTest, FailedWritesReportFalseAndKeepTheOldFile) {
    // A missing parent folder is not created: the write fails and no folder appears.
    EXPECT_FALSE(platform::writeProfileString(path("missing/settings.ini"), "General", "Path", "x"));
    EXPECT_FALSE(fs::exists(path("missing")));

    const std::string file = path("readonly.ini");
    ASSERT_TRUE(platform::writeWholeFile(file, "[General]\r\nPath=old\r\n"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A read-only file makes the write fail. Its content stays, and folderContents shows no
    // leftover temporary file.
    EXPECT_FALSE(platform::writeProfileString(file, "General", "Path", "new"));
    EXPECT_EQ(platform::readWholeFile(file), "[General]\r\nPath=old\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"readonly.ini"});
}

// Several keys at once give what one write after the other gives, in one write: a file that is there but cannot
// be read (here a folder) is left alone, and nothing of the new keys lands when one of them cannot be set.
TEST_F(ProfileTest, SeveralKeysAreSetInOneWholeWrite) {
    const std::string oneByOne = path("one.ini");
    const std::string together = path("together.ini");
    ASSERT_TRUE(platform::writeWholeFile(oneByOne, kSettings));
    ASSERT_TRUE(platform::writeWholeFile(together, kSettings));
    // The four entries cover a replace, an add to an existing section, a new section, and a
    // section and key in other case that replace Count.
    const std::vector<platform::ProfileEntry> entries = {
        {"General", "Path", "/new"}, {"Other", "Added", "1"}, {"New", "Key", "v"}, {"general", "count", "7"}};
    for (const platform::ProfileEntry& e : entries)
        ASSERT_TRUE(platform::writeProfileString(oneByOne, e.section, e.key, e.value));
    ASSERT_TRUE(platform::writeProfileStrings(together, entries));
    EXPECT_EQ(platform::readWholeFile(together), platform::readWholeFile(oneByOne));

    // A key of only a blank is rejected. Because nothing of the batch lands, the valid Path=/newer
    // before it is not written either.
    const std::vector<platform::ProfileEntry> withBadKey = {{"General", "Path", "/newer"}, {"General", " ", "x"}};
    EXPECT_FALSE(platform::writeProfileStrings(together, withBadKey));
    EXPECT_EQ(platform::readWholeFile(together), platform::readWholeFile(oneByOne));

    fs::create_directories(path("folder.ini"));
    std::string error;
    EXPECT_FALSE(platform::writeProfileStrings(path("folder.ini"), entries, &error));
    // The optional error pointer receives the system's text for the failure.
    EXPECT_EQ(error, "Is a directory");
    EXPECT_TRUE(fs::is_directory(path("folder.ini")));
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"folder.ini", "one.ini", "together.ini"}));
}

} // namespace

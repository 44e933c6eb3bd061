// The moving parts of a series capture: the load step over counted and listed paths with its misses and
// stops, the result file while it is written, and the start of the light-curve program.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "brelmo/picture/series_run.h"
#include "platform/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

namespace {

using namespace brelmo;
using platform::IDNO;
using platform::IDYES;

struct Loads {
    std::vector<std::string> loaded;
    LoadOutcome last = LoadOutcome::Loaded;
};

// Loads pictures until the step ends the series; a path loads when it is in `good` and is a FITS name.
Loads LoadAll(testing_support::TestHost& host, PictureSequence& sequence, LoadState& state,
              const std::set<std::string>& good) {
    Loads run;
    const auto load = [&](const std::string& path) {
        return KindOfPicture(path) == PictureKind::Fits && good.count(path) > 0;
    };
    for (int guard = 0; guard < 100; ++guard) {
        run.last = LoadNextPicture(host, sequence, state, load);
        if (run.last != LoadOutcome::Loaded) break;
        run.loaded.push_back(state.path);
    }
    return run;
}

int CountBeeps(const testing_support::TestHost& host, int frequency) {
    int n = 0;
    for (const auto& b : host.beeps()) n += b.frequency == frequency;
    return n;
}

TEST(SeriesLoadStep, CountedSeriesBridgesGapsAndStopsAt999) {
    {
        testing_support::TestHost host;
        PictureSequence counted;
        LoadState state{"/p/V_001.fit", 0, true};
        // A gap of two numbers and a truncated picture (004 does not load), then the end of the pictures:
        // four misses beep three times, the fifth asks, Yes stops.
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        const Loads run = LoadAll(host, counted, state, {"/p/V_002.fit", "/p/V_005.fit", "/p/V_006.fit"});
        EXPECT_EQ(run.loaded, (std::vector<std::string>{"/p/V_002.fit", "/p/V_005.fit", "/p/V_006.fit"}));
        EXPECT_EQ(run.last, LoadOutcome::SeriesEnded);
        EXPECT_FALSE(state.automatic);
        EXPECT_EQ(CountBeeps(host, 500), 3);
        EXPECT_EQ(CountBeeps(host, 1000), 3);
    }
    {
        testing_support::TestHost host;
        PictureSequence counted;
        LoadState state{"/p/M42_998.fit", 0, true};
        const Loads run = LoadAll(host, counted, state, {"/p/M42_999.fit", "/p/M42_000.fit", "/p/M42_1000.fit"});
        EXPECT_EQ(run.loaded, std::vector<std::string>{"/p/M42_999.fit"});
        EXPECT_EQ(run.last, LoadOutcome::LastNumber);
        EXPECT_TRUE(state.automatic);
    }
    {
        // No stops the asking; more than ten misses in one step give up instead of writing a stale row.
        testing_support::TestHost host;
        PictureSequence counted;
        LoadState state{"/p/V_001.fit", 0, true};
        for (int i = 0; i < 2; ++i) host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDNO);
        const Loads run = LoadAll(host, counted, state, {});
        EXPECT_TRUE(run.loaded.empty());
        EXPECT_EQ(run.last, LoadOutcome::SeriesEnded);
        EXPECT_EQ(state.path, "/p/V_012.fit");
    }
}

TEST(SeriesLoadStep, ListSeriesEndsAtEndeRefusesBlanksAndSkipsOtherKinds) {
    testing_support::ScratchFolder scratch;
    struct Case {
        const char* name;
        const char* list;
        std::vector<std::string> loaded;
        LoadOutcome last;
        const char* caption; // the message shown, if any
    };
    const Case cases[] = {
        {"ende in a path",
         "Listfile  Bedingung: V &  & \r\n\r\n/p/ende_1.fit 1\r\n/p/b.fit 2\r\nende Anzahl Files 2\r\n",
         {"/p/ende_1.fit", "/p/b.fit"},
         LoadOutcome::SeriesEnded,
         nullptr},
        {"without ende",
         "Listfile\n\n/p/a.fit 1\n/p/b.fit 2\n",
         {"/p/a.fit", "/p/b.fit"},
         LoadOutcome::ListExhausted,
         "Abbruch ListFile 4712"},
        {"png and a missing picture",
         "Listfile\n\n/p/a.png 1\n/p/gone.fit 2\n/p/b.FIT 3\nende\n",
         {"/p/b.FIT"},
         LoadOutcome::SeriesEnded,
         nullptr},
        {"blank in a path",
         "Listfile\n\n/p/a.fit 1\n/p/my pic.fit 2\nende\n",
         {"/p/a.fit"},
         LoadOutcome::SeriesEnded,
         "Dateipfad enthält Space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestHost host;
        if (c.caption != nullptr) host.answerMessage("", c.caption, platform::IDOK);
        PictureSequence list;
        ASSERT_TRUE(list.OpenList(scratch.write("ListFile.txt", c.list)));
        EXPECT_FALSE(list.DropFirstIf("/p/other.fit"));
        LoadState state;
        const Loads run = LoadAll(host, list, state, {"/p/ende_1.fit", "/p/a.fit", "/p/b.fit", "/p/b.FIT", "/p/a.png"});
        EXPECT_EQ(run.loaded, c.loaded);
        EXPECT_EQ(run.last, c.last);
        host.verifyDone();
    }
    PictureSequence missing;
    EXPECT_FALSE(missing.OpenList(scratch.file("none.txt")));
}

TEST(SeriesLoadStep, StoppedListResumesBehindTheLastPicture) {
    testing_support::ScratchFolder scratch;
    testing_support::TestHost host;
    const std::string path =
        scratch.write("ListFile.txt", "Listfile\r\n\r\n/p/a.fit 1\r\n/p/b.fit 2\r\n/p/c.fit 3\r\nende\r\n");
    PictureSequence list;
    ASSERT_TRUE(list.OpenList(path));
    EXPECT_TRUE(list.ResumeAfter("/p/a.fit"));
    LoadState state;
    const Loads run = LoadAll(host, list, state, {"/p/a.fit", "/p/b.fit", "/p/c.fit"});
    EXPECT_EQ(run.loaded, (std::vector<std::string>{"/p/b.fit", "/p/c.fit"}));

    PictureSequence again;
    ASSERT_TRUE(again.OpenList(path));
    EXPECT_FALSE(again.ResumeAfter("/p/zzz.fit"));

    // Stopped right after a picture was read: the list goes on with the next line.
    PictureSequence stopped;
    ASSERT_TRUE(stopped.OpenList(path));
    std::string read;
    ASSERT_EQ(stopped.Next(read), PictureSequence::Step::Path);
    ASSERT_EQ(stopped.Next(read), PictureSequence::Step::Path);
    EXPECT_TRUE(stopped.ResumeAfter("/p/b.fit"));
    ASSERT_EQ(stopped.Next(read), PictureSequence::Step::Path);
    EXPECT_EQ(read, "/p/c.fit");

    // A new list series starts on the loaded first picture and goes on with the second line.
    PictureSequence fresh;
    ASSERT_TRUE(fresh.OpenList(path));
    EXPECT_TRUE(fresh.DropFirstIf("/p/a.fit"));
    LoadState next;
    EXPECT_EQ(LoadAll(host, fresh, next, {"/p/b.fit"}).loaded, std::vector<std::string>{"/p/b.fit"});
}

TEST(SeriesLoadStep, PictureKinds) {
    struct Case {
        const char* path;
        PictureKind kind;
    };
    const Case cases[] = {{"/p/a.fit", PictureKind::Fits},  {"/p/a.FTS", PictureKind::Fits},
                          {"/p/a.fits", PictureKind::Fits}, {"/p/a.CR2", PictureKind::Raw},
                          {"/p/a.crw", PictureKind::Raw},   {"/p/a.png", PictureKind::Other},
                          {"/p.fit/a", PictureKind::Other}, {"/p/a.fit.jpg", PictureKind::Other}};
    for (const Case& c : cases) EXPECT_EQ(KindOfPicture(c.path), c.kind) << c.path;
}

TEST(SeriesResultWriter, NothingIsWrittenBeforeTheFirstRowAndRowsAreOnDiskAsWritten) {
    testing_support::ScratchFolder scratch;
    const std::string path = scratch.write("Result_V_2024-03-05.txt", "old night\r\n");
    ResultBlock block;
    block.stars = {{1, 2, "V", {33.333f, 33.333f, 33.333f}}};
    std::string row;
    ComposeResultRow(row, "'2024-03-05T20:00:00'", {{500, 0, 0, 0, 0}}, false, 0, "a");

    // A new file and a new block behind the old text: neither touches the file until a row comes.
    for (const bool newFile : {true, false}) {
        ResultWriter writer;
        ASSERT_TRUE(writer.Open(path, newFile));
        writer.BeginBlock(block);
    }
    EXPECT_EQ(*platform::readWholeFile(path), "old night\r\n");

    ResultWriter appended;
    ASSERT_TRUE(appended.Open(path, false));
    appended.BeginBlock(block);
    ASSERT_TRUE(appended.WriteRow(row));
    EXPECT_EQ(platform::readWholeFile(path)->rfind("old night\r\n\r\nRESULT6.TXT", 0), 0u);

    ResultWriter fresh;
    ASSERT_TRUE(fresh.Open(path, true));
    fresh.BeginBlock(block);
    ASSERT_TRUE(fresh.WriteRow(row));
    ASSERT_TRUE(fresh.WriteRow(row));
    EXPECT_EQ(fresh.rows(), 2);
    // Each row is on disk as soon as it is written: a reader sees it while the series runs.
    const std::string text = *platform::readWholeFile(path);
    EXPECT_EQ(text.rfind("RESULT6.TXT", 0), 0u);
    EXPECT_NE(text.find("\r\n'2024-03-05T20:00:00'       500  E0  a\r\n'2024-03-05T20:00:00'"), std::string::npos);

    // A file that cannot be written is refused at once, with the cause.
    for (const std::string& bad : {scratch.file("no/such/folder.txt"), scratch.path()}) {
        ResultWriter nowhere;
        EXPECT_FALSE(nowhere.Open(bad, true));
        EXPECT_FALSE(nowhere.error().empty());
        EXPECT_FALSE(nowhere.WriteRow("x"));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.file("no")));
}

TEST(CurveProgramStart, ProgramFolderFirstThenTheSystemPath) {
    testing_support::ScratchFolder scratch;
    {
        testing_support::TestHost host;
        platform::writeWholeFile(scratch.file("orvane"), "");
        EXPECT_TRUE(StartCurveProgram(host, scratch.path(), "/p/Result_V.txt"));
        ASSERT_EQ(host.processes().size(), 1u);
        EXPECT_EQ(host.processes()[0].program, scratch.file("orvane"));
        EXPECT_EQ(host.processes()[0].arguments, std::vector<std::string>{" /p/Result_V.txt "});
        EXPECT_FALSE(host.processes()[0].wait);
        std::filesystem::remove(scratch.file("orvane"));
    }
    {
        testing_support::TestHost host;
        host.answerMessage("orvane", "... fehlt im brelmo Verzeichnis", platform::IDOK);
        EXPECT_TRUE(StartCurveProgram(host, scratch.path(), "/p/R.txt"));
        ASSERT_EQ(host.processes().size(), 1u);
        EXPECT_EQ(host.processes()[0].program, "orvane");
    }
    {
        testing_support::TestHost host;
        platform::writeWholeFile(scratch.file("orvane"), "");
        host.processOutcome("orvane", {false, -1});
        host.answerMessage(scratch.file("orvane"), "Start von 'orvane' fehlgeschlagen", platform::IDOK);
        EXPECT_FALSE(StartCurveProgram(host, scratch.path(), "/p/R.txt"));
        EXPECT_EQ(host.processes().size(), 2u);
    }
}

} // namespace

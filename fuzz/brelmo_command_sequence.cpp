// Sequences of commands in brelmo's picture window, as a user makes them: the input bytes are up to forty steps
// (menu and toolbar commands, keys, clicks and drags aimed mostly at the picture, timer ticks) and every
// question's answer (shared_sequence.h). File dialogs offer a fresh copy of a small folder: an 8-bit and a
// 24-bit BMP, a JPEG, 16-bit, 32-bit and floating-point FITS pictures, a sensor PGM, and three pictures of a
// series with its settings file and a catalogue export. After every step, besides the checks of every program
// (a picture file changes only by a confirmed save; the series settings file also when its dialog is confirmed
// with stars clicked, which writes their positions into it): the planes of a loaded picture hold values of its depth
// (0-255 for 8 bits; 0-765 and 0-255 for 24 bits; 0 to three times 65535 and a third of that for FITS and
// PGM pictures), and every result file of a series that the step wrote is read by orvane's result reader, with
// one row per picture line of its last block and no picture twice in a block.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/measure/plane.h"
#include "brelmo/picture/fits_reader.h"
#include "brelmo/workspace/brelmo_view.h"
#include "fuzz/shared_sequence.h"
#include "orvane/files/result_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/fits_writer.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/result_arrays.h"
#include "tests/support/sample_series.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sensor_pgm.h"
#include "tests/support/series_field.h"

using namespace brelmo;
using namespace testing_support;

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr int kSeriesSettingsDialog = 151;

// A few stars on a sky, as a value from 0 to 1.
double Sky(int x, int y) {
    const double stars[][2] = {{16, 12}, {40, 30}, {50, 10}, {22, 36}};
    double v = 0.1 + 0.02 * ((x * 7 + y * 13) % 5);
    for (const auto& s : stars) v += 0.8 * std::exp(-((x - s[0]) * (x - s[0]) + (y - s[1]) * (y - s[1])) / 3.0);
    return std::min(v, 1.0);
}

std::string Fits(int bitpix) {
    FitsPicture fits;
    fits.bitpix = bitpix;
    fits.width = kWidth;
    fits.height = kHeight;
    if (bitpix != 16) fits.bzero.reset();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) fits.pixels.push_back(1000 + 50000 * Sky(x, y));
    fits.cards = {fitsValueCard("DATE-OBS", fitsString("2024-03-05T21:00:00")), fitsValueCard("EXPTIME", "30.0"),
                  fitsValueCard("INSTRUME", fitsString("TestCam"))};
    return fitsBytes(fits);
}

struct Fixture {
    std::string name;
    std::string bytes;
};

std::vector<Fixture> MakeFixtures() {
    std::vector<Fixture> f;
    f.push_back({"grey8.bmp", bmpBytes(8, kWidth, kHeight, [](int x, int y) { return 255 * Sky(x, y); })});
    f.push_back({"colour24.bmp", bmpBytes(24, kWidth, kHeight, [](int x, int y) {
                     const auto v = static_cast<std::uint32_t>(255 * Sky(x, y));
                     return v + 256 * (v * 3 / 4) + 65536 * (v / 2);
                 })});
    f.push_back({"M42.jpg", jpegBytes(kWidth, kHeight)});
    f.push_back({"field16.fit", Fits(16)});
    f.push_back({"field32.fit", Fits(32)});
    f.push_back({"fieldfloat.fits", Fits(-32)});
    f.push_back(
        {"sensor.pgm", sensorPgm(kWidth, kHeight, [](int x, int y) { return static_cast<int>(60000 * Sky(x, y)); })});
    std::mt19937 random(7);
    for (int k = 0; k < 3; ++k) f.push_back({platform::format("V1234Cyg_%03d.fit", k + 1), SeriesPicture(k, random)});
    f.push_back({"settings_V1234Cyg.txt", kSeriesSettings});
    f.push_back({kSampleCatalogueName, SampleCatalogue()});
    return f;
}

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = MakeFixtures();
    return fixtures;
}

// The program with its own folders: settings in the scratch folder, the files to choose in data/.
struct Brelmo {
    ScratchFolder folder;
    ByteAnswerHost host;
    CBrelmoApp app{host};
    std::string data = folder.path() + "data/";
    std::vector<std::string> files;

    Brelmo() {
        std::filesystem::create_directories(data);
        for (const Fixture& f : Fixtures()) files.push_back(sequence_fuzz::WriteFixture(data + f.name, f.bytes));
        // The settings files of a set-up program, as the tests' window has them (no smoothing).
        folder.write("brelmo_path.ini", "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" +
                                            data + "\r\n" + folder.path() + "starFiles/\r\n" + folder.path() +
                                            "dark/\r\n" + folder.path() + "flat/");
        folder.write("brelmo.ini", "Einstellungen Brelmo\r\n50 2 5.000000 1 0   0 0 0 0   0 0 0 0 0 0 0   0 1 0 0"
                                   "   20 0 0 0   5 2   0 _ 0 0\r\n");
        host.setProgramFolder(folder.path());
        host.setCurrentFolder(data);
        host.setFiles(files, data);
        if (!app.initInstance() || app.activeView() == nullptr) std::abort();
        app.activeView()->setClientSize({1280, 900});
    }
};

// The depth's range of each plane: plane 0, then planes 1 and 2; none for a depth the check does not know.
struct Range {
    std::int32_t plane0, others;
    bool othersHeld;
};

bool RangeOf(int bits, Range& range) {
    switch (bits) {
        case 8: range = {255, 0, false}; return true;
        case 24: range = {765, 255, true}; return true;
        case 16:
        case 32:
        case -32: range = {kMaxSampleValue, 65535, true}; return true;
    }
    return false;
}

void CheckPlanes(const sequence_fuzz::Sequence& sequence, const CBrelmoView& v) {
    Range range;
    if (!v.m_bPictureLoaded || !RangeOf(v.m_nBitsPerPixel, range)) return;
    const int rows = std::clamp(v.m_nHeight, 0, kPlaneRows), columns = std::clamp(v.m_nWidth, 0, kPlaneColumns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const std::int32_t p = v.m_anPix[y][x];
            bool ok = p >= 0 && p <= range.plane0;
            if (range.othersHeld) {
                const std::int32_t r = v.m_anPixR[y][x], g = v.m_anPixG[y][x];
                ok = ok && r >= 0 && r <= range.others && g >= 0 && g <= range.others;
            }
            if (!ok) {
                sequence.fail(platform::format("planes-%d", v.m_nBitsPerPixel),
                              platform::format("the planes hold values of the picture's depth (%d bits): at %d,%d "
                                               "%d %d %d",
                                               v.m_nBitsPerPixel, x, y, p, v.m_anPixR[y][x], v.m_anPixG[y][x]));
                return;
            }
        }
}

// The picture named at the end of a result row.
std::string PictureOf(std::string_view row) {
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.remove_suffix(1);
    const std::size_t blank = row.find_last_of(' ');
    return std::string(blank == std::string_view::npos ? row : row.substr(blank + 1));
}

void CheckResultFile(const sequence_fuzz::Sequence& sequence, const std::string& path, const std::string& text) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::set<std::string> block;
    int rows = 0;
    for (std::string_view line : platform::splitLines(text)) {
        if (line.rfind("RESULT6.TXT", 0) == 0) {
            block.clear();
            rows = 0;
        } else if (!line.empty() && line.front() == '\'') {
            ++rows;
            sequence.require(block.insert(PictureOf(line)).second, "series-twice",
                             "no picture twice in a block of a series result file: " + PictureOf(line) + " in " + name);
        }
    }
    ResultArrays arrays(std::max(rows, 1), orvane::kMaxStars);
    const orvane::ResultParse parse = orvane::ParseResultText(text, {}, arrays.target());
    std::string notices;
    for (const auto& n : parse.notices) notices += " \"" + n.caption + " " + n.text + "\"";
    sequence.require(parse.accepted && parse.rowsStored == rows, "series-read",
                     platform::format("a series result file is read by orvane with one row per picture: %s gives "
                                      "%d of %d rows%s",
                                      name.c_str(), parse.rowsStored, rows, notices.c_str()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Brelmo brelmo;
    sequence_fuzz::Sequence sequence(data, size, brelmo.host, brelmo.app, brelmo.folder.path(), brelmo.data);
    auto view = [&]() -> CBrelmoView& { return *static_cast<CBrelmoView*>(brelmo.app.activeView()); };
    sequence.target = [&] {
        // The picture at its zoom: picture pixel (x, y) is logical (100 + x zoom, -(100 + y zoom)).
        const CBrelmoView& v = view();
        const float zoom = v.m_fZoom > 0 && v.m_fZoom < 100 ? v.m_fZoom : 1;
        const int w = std::clamp(v.m_nWidth, 16, 2000), h = std::clamp(v.m_nHeight, 16, 2000);
        const platform::Rect r =
            view().toDevice({100, -100, 100 + static_cast<int>(w * zoom), -(100 + static_cast<int>(h * zoom))});
        return platform::Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                              std::max(r.top, r.bottom)};
    };
    sequence.openFile = [&] { return brelmo.host.resolvePath(view().m_szFileName); };
    // The series settings dialog, confirmed with stars clicked, writes their positions into the series'
    // settings file (SAVEPOS).
    sequence.mayChange = [&](const std::string& path) {
        const auto& confirmed = brelmo.host.dialogsConfirmed();
        return path.find("/settings_") != std::string::npos &&
               std::find(confirmed.begin(), confirmed.end(), kSeriesSettingsDialog) != confirmed.end();
    };
    sequence.checkProgram = [&](const platform::RecordingCanvas*) {
        CheckPlanes(sequence, view());
        for (const auto& [path, before] : sequence.changed()) {
            if (!sequence.madeBySequence(path)) continue;
            auto now = sequence.files().find(path);
            if (now != sequence.files().end() && now->second.find("RESULT6.TXT") != std::string::npos)
                CheckResultFile(sequence, path, now->second);
        }
    };
    sequence.run();
    return 0;
}

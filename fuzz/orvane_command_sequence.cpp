// Sequences of commands in orvane's light-curve window, as a user makes them: the input bytes are up to forty
// steps (menu and toolbar commands, keys, clicks and drags aimed mostly at the plot, timer ticks) and every
// question's answer (shared_sequence.h). File dialogs offer a fresh copy of a small folder: the sample result
// file, a second night of the same field with more comparison stars, an AAVSO Extended, a Catalina and a
// MUNIWIN file, O-C minima, a star file, a camera and an observer file. After every step, besides the checks
// of every program: the point count within its capacity; every point switched on has a finite time within the
// span of the files read so far (while each was read by a reader of its own format, and until a transfer of
// the fold makes times of its own, which lie within the cycle it puts the points in) and a finite magnitude; an
// extremum timed in the step, and every extremum a finder listed in it, lies within the span of the points
// switched on before or after the step; the count shown ("AnzValid= n von m") is that of the points switched on
// in the active range (the curve or its cut-out) and of all points.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/shared_sequence.h"
#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;

namespace {

// The slack around a file's times: exposure middles, heliocentric corrections, spread camera times.
constexpr double kTimeSlack = 0.05;

struct Fixture {
    std::string name;
    std::string text;
    double first = 0; // span of its times (JD); both 0 for files without times
    double last = 0;
    std::vector<int> readers; // the commands that read it as what it is
};

std::string SampleResultStart(int rows) {
    const auto text = platform::readWholeFile(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt");
    if (!text) std::abort();
    std::string out;
    int lines = 0, rowLines = 0;
    for (std::size_t at = 0; at < text->size() && rowLines < rows;) {
        std::size_t end = text->find('\n', at);
        end = end == std::string::npos ? text->size() : end + 1;
        const std::string line = text->substr(at, end - at);
        out += line;
        rowLines += line.rfind('\'', 0) == 0;
        ++lines;
        at = end;
    }
    return out;
}

// The same field a night later, measured with four comparison stars and a check star.
std::string SecondNightMoreStars(int rows) {
    std::string text = "RESULT6.TXT    AnzahlselSterne= 6   60  -15C  TG  X27312  Atik383L_UT  Newton200 "
                       "[AnzahlselSterne (3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]\r\n"
                       "Star 0  812 604 Cyg_SynEA  33.333  33.333 33.333        RA_DE=   20 41.50    38.20\r\n"
                       "Star 1  655 820 TYC3161-1  11.200  11.850 10.800        AAVSO-checkstar=   000-BMQ-412   "
                       "Chart= X27312\r\n"
                       "Star 2  1040 455 TYC3161-2  11.900  12.600 11.450\r\n"
                       "Star 3  930 905 TYC3161-3  12.400  12.950 12.050\r\n"
                       "Star 4  400 300 TYC3161-4  11.600  12.100 11.200\r\n"
                       "Star 5  700 200 TYC3161-5  12.100  12.700 11.800\r\n";
    // Net counts of the five other stars: each starts at its own flux and drifts a little from row to row.
    const double startFlux[5] = {79000, 41500, 26200, 52000, 33000};
    const double drift[5] = {13, -7, 5, 3, -4};
    for (int k = 0; k < rows; ++k) {
        const int minutes = 21 * 60 + 3 * k;
        const double variable = 60000 - 25000 * std::exp(-(k - 10) * (k - 10) / 20.0);
        double flux[5];
        for (int s = 0; s < 5; ++s) flux[s] = startFlux[s] + drift[s] * k;
        text +=
            platform::format("'2024-08-11T%02d:%02d:00 %9.0f %9.0f %9.0f %9.0f %9.0f %9.0f  E0  "
                             "D:\\Bilder\\SynEA\\SynEA_2_%03d.fit\r\n",
                             minutes / 60, minutes % 60, variable, flux[0], flux[1], flux[2], flux[3], flux[4], k + 1);
    }
    return text;
}

// The result file's readers, and "renew" that reads the loaded files again.
const std::vector<int> kResultReaders = {kOpenResult, kOpenResultAdd, kOpenResultFile, kRenew};

std::vector<Fixture> MakeFixtures() {
    std::vector<Fixture> f;
    f.push_back({"Result_Cyg_SynEA_2024-08-10.txt", SampleResultStart(40), 2460533.375, 2460533.375 + 39 * 3 / 1440.0,
                 kResultReaders});
    f.push_back({"Result_Cyg_SynEA_2024-08-11.txt", SecondNightMoreStars(20), 2460534.375,
                 2460534.375 + 19 * 3 / 1440.0, kResultReaders});
    std::string aavso = "#TYPE=EXTENDED\n#OBSCODE=XYZ\n#SOFTWARE=test\n#DELIM=,\n#DATE=JD\n#OBSTYPE=CCD\n";
    for (int k = 0; k < 10; ++k)
        aavso += platform::format("CYG SYNEA,%.4f,%.3f,0.010,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X27312,n\n",
                                  2460535.3 + 0.01 * k, 12.0 + 0.05 * k);
    f.push_back({"Cyg_SynEA_aavso.txt", aavso, 2460535.3, 2460535.39, {kOpenAavsoExtended, kOpenAavsoFile}});
    std::string css = "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n";
    for (int k = 0; k < 10; ++k)
        css += platform::format("1138045017329,%.2f,0.08,310.375,38.2,%.2f,0\n", 14.6 + 0.03 * k, 60535.8 + 0.01 * k);
    f.push_back({"CYG_SynEA.csv", css, 2460536.3, 2460536.39, {kOpenCss}});
    std::string muniwin = "JD V-C s1 V-K1 s2\nJD: geocentric, Filter: V, Aperture: 3\n";
    for (int k = 0; k < 10; ++k)
        muniwin += platform::format("%.5f %.3f 0.010 1.200 0.010\n", 2460537.3 + 0.01 * k, 0.5 + 0.02 * k);
    f.push_back({"CYG_SynEA_muniwin.txt", muniwin, 2460537.3, 2460537.39, {kOpenMuniwin, kOpenMuniwinAdd}});
    // The O-C minima: the title, the column line and thirty times.
    const auto minima = platform::readWholeFile(std::string(SAMPLES_DIR) + "/OC_Cyg_SynEA_minima.txt");
    if (!minima) std::abort();
    std::string oc;
    double first = 0, last = 0;
    int lines = 0;
    for (std::size_t at = 0; at < minima->size() && lines < 32; ++lines) {
        std::size_t end = minima->find('\n', at);
        end = end == std::string::npos ? minima->size() : end + 1;
        const std::string line = minima->substr(at, end - at);
        oc += line;
        const double t = std::atof(line.c_str());
        if (t > 2400000) {
            first = first == 0 ? t : std::min(first, t);
            last = std::max(last, t);
        }
        at = end;
    }
    f.push_back({"OC_Cyg_SynEA_minima.txt", oc, first, last, {kOcReadJDFirst, kOcReadColumn}});
    f.push_back({"Cyg_SynEA.ini",
                 "[StarName]\r\nname=Cyg SynEA\r\nBAVname=SynEA Cyg\r\n[FPeriode]\r\nFPeriode=0.812345\r\n[Extrema]\r\n"
                 "AuswahlMax=0\r\nAuswahlMin=1\r\n[CompStars]\r\nName1=C1\r\nmag1=11.200\r\nName2=C2\r\nmag2=11.800"
                 "\r\nName3=C3\r\nmag3=12.100\r\nName4=-\r\nmag4=0.000\r\nName5=-\r\nmag5=0.000\r\n[Coord]\r\nRAh=20"
                 "\r\nRAm=41.500\r\nDE=38.200\r\n[ERROR]\r\nMax=5.000\r\nMin=5.000\r\nMinuten=0\r\n[VALID]\r\nCvalid=1"
                 "\r\n[Fourier]\r\nKoeff=6\r\n[VAR]\r\nKPeriode=0.812345\r\nKEpoche=2449718.39962\r\nTyp=EA\r\n"
                 "[Camera]\r\nFilter=TG\r\n",
                 0,
                 0,
                 {}});
    f.push_back({"camera_QHY8L.ini",
                 "[Camera]\nName=QHY8L\nChipsize=c\nPixelabstand=p\nBinning=1 x 1\nISO=100\n"
                 "[Telescope]\nName=C8\nBrennweite=2000 mm\n",
                 0,
                 0,
                 {}});
    f.push_back({"observer_Erika.ini",
                 "[Beobachter]\nName=Erika\nOrt=Berlin\nKurzel=MUS\n[Beobachter2]\nName=Max\n"
                 "Kurzel=MAX\n",
                 0,
                 0,
                 {}});
    return f;
}

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> fixtures = MakeFixtures();
    return fixtures;
}

struct Span {
    double first = 0, last = -1;
    bool empty() const { return last < first; }
    void add(double t) {
        if (empty()) {
            first = last = t;
        } else {
            first = std::min(first, t);
            last = std::max(last, t);
        }
    }
    bool holds(double t, double slack) const { return !empty() && t >= first - slack && t <= last + slack; }
};

Span SwitchedOn(const CPeriodView& v) {
    Span s;
    for (int i = 0; i < std::clamp(v.m_nPoints, 0, kMaxPoints); ++i)
        if (v.m_dJD[i] > 0 && std::isfinite(v.m_dJD[i])) s.add(v.m_dJD[i]);
    return s;
}

// The points switched on in the active range (the whole curve, or the cut-out shown).
int CountShown(const CPeriodView& v) {
    int n = 0;
    for (int i = 0; i < std::clamp(v.m_nPoints, 0, kMaxPoints); ++i)
        n += v.m_dJD[i] > 0 && v.m_dJD[i] >= v.m_dJDmin && v.m_dJD[i] <= v.m_dJDmax;
    return n;
}

// The program with its own folders: settings in the scratch folder, the files to choose in data/.
struct Orvane {
    testing_support::ScratchFolder folder;
    testing_support::ByteAnswerHost host;
    CPeriodApp app{host};
    std::string data = folder.path() + "data/";
    std::vector<std::string> files;

    Orvane() {
        std::filesystem::create_directories(data);
        for (const Fixture& f : Fixtures()) files.push_back(sequence_fuzz::WriteFixture(data + f.name, f.text));
        host.setProgramFolder(folder.path());
        host.setCurrentFolder(data);
        host.setFiles(files, data);
        g_strCmdLine.clear();
        app.setCommandLine("");
        if (!app.initInstance() || app.activeView() == nullptr) std::abort();
        app.activeView()->setClientSize({1280, 900});
    }
    ~Orvane() { g_strCmdLine.clear(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Orvane orvane;
    sequence_fuzz::Sequence sequence(data, size, orvane.host, orvane.app, orvane.folder.path(), orvane.data);
    auto view = [&]() -> CPeriodView& { return *static_cast<CPeriodView*>(orvane.app.activeView()); };
    sequence.target = [&] {
        // The plot box and the information around it.
        const platform::Rect plot = view().toDevice({230, 0, 1070, 530});
        return platform::Rect{std::min(plot.left, plot.right), std::min(plot.top, plot.bottom),
                              std::max(plot.left, plot.right), std::max(plot.top, plot.bottom)};
    };

    // A file read by a reader of another format gives whatever that format makes of it: from then on the
    // times of the points are not held to the files' span (the other checks stay).
    bool foreignRead = false;
    auto readsFiles = [&](int command) {
        const std::string name = sequence.commandName(command);
        for (const char* word : {"open", "Open", "read", "lesen", "Lesen"})
            if (name.find(word) != std::string::npos) return true;
        return false;
    };

    // "Transfer FA --> LiKu" makes the times of a fold's points anew: each point keeps its phase and moves into
    // the middle cycle of the elements folded on (cycle 0 for data shorter than two periods). With the epoch
    // moved off the data (E0+, E0-) that cycle lies beside the files' span. A point switched on after the transfer
    // is held to that cycle instead, and from then on the times are not held to the files' span.
    bool transferred = false;
    struct Elements {
        double epoch, period, jdMin, jdMax;
    };
    auto elementsOf = [](const CPeriodView& v) { return Elements{v.m_dEpoch, v.m_dPeriod, v.m_dJDmin, v.m_dJDmax}; };
    Elements elementsBefore = elementsOf(view());
    auto inTransferredCycle = [&](double t) {
        const Elements& e = elementsBefore;
        if (sequence.lastCommand() != kFoldToLightCurve || !(e.period > 0) || !std::isfinite(e.period)) return false;
        const double cycles = std::floor((e.jdMax - e.jdMin) / e.period);
        const double middle = std::isfinite(cycles) ? std::trunc(std::trunc(cycles) / 2) : 0;
        const double start = e.epoch + middle * e.period, slack = 1e-9 * std::max(1.0, std::fabs(start));
        return t >= start - slack && t <= start + e.period + slack;
    };

    // The finders' lists, entries 1 .. last filled.
    auto found = [&] {
        const CPeriodView& v = view();
        std::vector<double> times;
        for (int i = 1; i <= std::min(v.m_nMinFound, kFoundSlots - 1); ++i) times.push_back(v.m_dFoundMinJD[i]);
        times.push_back(-1);
        for (int i = 1; i <= std::min(v.m_nMaxFound, kFoundSlots - 1); ++i) times.push_back(v.m_dFoundMaxJD[i]);
        return times;
    };

    Span before = SwitchedOn(view());
    double maximum = view().m_dJDMaximum, minimum = view().m_dJDMinimum;
    std::vector<double> foundBefore = found();
    sequence.checkProgram = [&](const platform::RecordingCanvas* painted) {
        const CPeriodView& v = view();
        sequence.require(v.m_nPoints >= 0 && v.m_nPoints <= kMaxPoints, "capacity",
                         platform::format("the point count within its capacity (%d)", v.m_nPoints));
        for (const std::string& path : orvane.host.chosen())
            for (const Fixture& f : Fixtures())
                if (path == orvane.data + f.name && readsFiles(sequence.lastCommand()) &&
                    std::find(f.readers.begin(), f.readers.end(), sequence.lastCommand()) == f.readers.end()) {
                    if (!foreignRead) sequence.note("      (" + f.name + " read as another format)");
                    foreignRead = true;
                }
        // The span of the files given so far.
        Span files;
        for (const std::string& path : sequence.filesGiven())
            for (const Fixture& f : Fixtures())
                if (f.first > 0 && path == orvane.data + f.name) {
                    files.add(f.first);
                    files.add(f.last);
                }
        bool madeByTransfer = false;
        for (int i = 0; i < v.m_nPoints; ++i) {
            if (!(v.m_dJD[i] > 0)) continue;
            const bool read = foreignRead || transferred || files.holds(v.m_dJD[i], kTimeSlack);
            const bool made = !read && inTransferredCycle(v.m_dJD[i]);
            madeByTransfer = madeByTransfer || made;
            sequence.require(std::isfinite(v.m_dJD[i]) && (read || made), "point-time",
                             platform::format("every point switched on has a time within the files' span (or, "
                                              "after a transfer of the fold, within its cycle): point %d at %.5f, "
                                              "files %.5f .. %.5f",
                                              i, v.m_dJD[i], files.first, files.last));
            sequence.require(std::isfinite(v.m_fMag[i]), "point-mag",
                             platform::format("every point switched on has a finite magnitude: point %d", i));
        }
        transferred = transferred || madeByTransfer;
        elementsBefore = elementsOf(v);
        const Span after = SwitchedOn(v);
        auto timedWithin = [&](double was, double now, const char* which) {
            if (now == was || now == 0) return;
            Span points = before;
            if (!after.empty()) {
                points.add(after.first);
                points.add(after.last);
            }
            sequence.require(std::isfinite(now) && points.holds(now, 1e-6), "extremum",
                             platform::format("a timed %s lies within the span of its points: %.5f, points "
                                              "%.5f .. %.5f",
                                              which, now, points.first, points.last));
        };
        timedWithin(maximum, v.m_dJDMaximum, "maximum");
        timedWithin(minimum, v.m_dJDMinimum, "minimum");
        // Extrema found by the finders in this step lie among the points they were found in.
        const std::vector<double> foundNow = found();
        if (foundNow != foundBefore)
            for (double t : foundNow) {
                if (t == -1) continue;
                Span points = before;
                if (!after.empty()) {
                    points.add(after.first);
                    points.add(after.last);
                }
                sequence.require(std::isfinite(t) && points.holds(t, 1e-6), "finder",
                                 platform::format("an extremum found by a finder lies within the span of its "
                                                  "points: %.5f, points %.5f .. %.5f",
                                                  t, points.first, points.last));
            }
        foundBefore = foundNow;
        maximum = v.m_dJDMaximum;
        minimum = v.m_dJDMinimum;
        before = after;
        if (painted) {
            if (const auto* shown = painted->findText("AnzValid= ")) {
                int on = -1, all = -1;
                if (std::sscanf(shown->text.c_str(), "AnzValid= %d von %d", &on, &all) == 2)
                    sequence.require(on == CountShown(v) && all == v.m_nPoints, "shown-count",
                                     "the shown count agrees with the points: \"" + shown->text +
                                         platform::format("\", %d of %d switched on in %.5f .. %.5f", CountShown(v),
                                                          v.m_nPoints, v.m_dJDmin, v.m_dJDmax));
            }
        }
    };
    sequence.run();
    return 0;
}

/*
 * Presses keys in a scripted window and checks which view members, beeps, message captions,
 * dialogs, processes and repaints each key causes. The press helper sets the host's Shift and Ctrl
 * key state, passes the matching modifier flags to keyPress, and then releases both keys. The
 * table test builds a fresh window for each case, runs the case's setup, and clears the host's
 * records so only the key press is counted. It then presses the key and compares beeps and
 * captions before the case's own check. Further tests cover the minimax report keys, help mode
 * followed by Shift+S, and keys that only arm a state without repainting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::OrvaneWindow;
using Beep = platform::ScriptHost::Beep;
using Beeps = std::vector<Beep>;

namespace {

// Only one modifier is held per press; no case holds Shift and Ctrl together.
enum class Held { None, Shift, Ctrl };

// A key pressed in the window with Shift or Ctrl held as the keyboard state tells.
void press(OrvaneWindow& orvane, unsigned key, Held held = Held::None) {
    // The key state and the modifier flags are both set, so the key sees the same modifier
    // whichever source is read. Both keys are released afterwards, so the next press starts with
    // nothing held.
    orvane.host.setKeyDown(platform::VK_SHIFT, held == Held::Shift);
    orvane.host.setKeyDown(platform::VK_CONTROL, held == Held::Ctrl);
    const unsigned modifiers =
        held == Held::Shift ? platform::ModShift : (held == Held::Ctrl ? platform::ModControl : platform::ModNone);
    orvane.app.keyPress(key, modifiers, 0);
    orvane.host.setKeyDown(platform::VK_SHIFT, false);
    orvane.host.setKeyDown(platform::VK_CONTROL, false);
}

// Leaves the light-curve view for the phase view; the other view flags keep what they had.
void phaseView(CPeriodView& v) {
    v.m_bLightCurveView = 0;
    v.m_bPhaseView = 1;
}

// Leaves the light-curve view for the view the O-C cases use, marked by m_bBRView.
void ocView(CPeriodView& v) {
    v.m_bLightCurveView = 0;
    v.m_bBRView = 1;
}

// Forty points of a sinusoid over two days.
void loadSmallCurve(CPeriodView& v) {
    // Times run from 2460000.5 to 2460002.45 in steps of 0.05 day, and the magnitude swings by 0.3
    // about 12. This gives the digit keys' period searches varied data.
    std::vector<double> jd;
    std::vector<float> mag;
    for (int i = 0; i < 40; ++i) {
        jd.push_back(2460000.5 + 0.05 * i);
        mag.push_back(static_cast<float>(12.0 + 0.3 * std::sin(i * 0.7)));
    }
    testing_support::LoadCurve(v, jd, mag);
}

// Captions of every recorded message, in order. The table compares this list exactly with its
// expected captions.
std::vector<std::string> captions(const OrvaneWindow& orvane) {
    std::vector<std::string> shown;
    for (const auto& m : orvane.host.messages()) shown.push_back(m.caption);
    return shown;
}

// All message texts, each quoted and joined, for the failure output, so a wrong caption list shows
// what was actually said.
std::string texts(const OrvaneWindow& orvane) {
    std::string all;
    for (const auto& m : orvane.host.messages()) all += "\"" + m.text + "\" ";
    return all;
}

// True when any recorded message contains textPart as a substring, so a check need not match the
// whole text.
bool shown(const OrvaneWindow& orvane, const std::string& textPart) {
    for (const auto& m : orvane.host.messages())
        if (m.text.find(textPart) != std::string::npos) return true;
    return false;
}

} // namespace

// Every row of the three key tables: the key with Shift or Ctrl as held, the view and flags before, and what
// follows: members, beeps, messages and the operation the row reaches (seen by what it does first in a
// window without data, or in the state the case sets up).
TEST(Keys, EveryRowOfTheThreeTables) {
    // An empty beeps or captions list means none may occur. A non-empty list must match in count
    // and order.
    struct Case {
        const char* name;
        unsigned key;
        Held held;
        std::function<void(CPeriodView&)> setup;
        Beeps beeps;
        std::vector<std::string> captions;
        std::function<void(CPeriodView&, OrvaneWindow&)> check;
    };
    // Setup that leaves the fresh window as it opens.
    auto none = [](CPeriodView&) {};
    const Case cases[] = {
        // ---- whatever Shift does ----
        {"F1 switches help mode on",
         platform::VK_F1,
         Held::None,
         none,
         {{1200, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_bHelpMode, 1); }},
        {"+ asks for a line filter, with Shift too",
         platform::VK_OEM_PLUS,
         Held::Shift,
         none,
         {{400, 50}},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_bAskLineFilter, 1); }},
        {"Esc in the light curve at level 0 ends a pending cut-out",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             // Besides ending the cut-out and hiding the line, the check expects m_dJDmin at
             // 2458000.0 afterwards.
             v.m_bCutOutMode = 1;
             v.m_bCursorLine = 1;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_bCutOutMode, 0);
             EXPECT_EQ(v.m_bCursorLine, 0);
             EXPECT_EQ(v.m_dJDmin, 2458000.0);
         }},
        {"Esc in the O-C view restores every entry and the whole window",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             ocView(v);
             // Entries 1 and 2 carry negative JDs and the outside-window flag. Esc makes them
             // positive again and stretches the window end to the last entry, 2450200.
             v.m_nOCCount = 3;
             v.m_dOCJD[0] = 2450000;
             v.m_dOCJD[1] = -2450100;
             v.m_dOCJD[2] = -2450200;
             v.m_bOCOutsideWindow[1] = v.m_bOCOutsideWindow[2] = 1; // switched off by the window
             v.m_dOCJDFrom = 2450000;
             v.m_dOCJDTo = 2450050;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dOCJD[1], 2450100);
             EXPECT_EQ(v.m_dOCJD[2], 2450200);
             EXPECT_EQ(v.m_dOCJDFrom, 2450000);
             EXPECT_EQ(v.m_dOCJDTo, 2450200);
         }},
        {"Esc on the search panel restores the range a choice saved",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             // The saved range 0.3 to 0.6 comes back, and the phase view falls to one cycle.
             phaseView(v);
             v.m_bSearchPanel = 1;
             v.m_dPeriodFromSaved = 0.3;
             v.m_dPeriodToSaved = 0.6;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 0.3);
             EXPECT_EQ(v.m_dPeriodTo, 0.6);
             EXPECT_EQ(v.m_nPhaseCycles, 1);
         }},
        {"Esc on the search panel before any choice keeps the range",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             // With no range saved, the range stays at the starting values 0.1 to 50.0.
             phaseView(v);
             v.m_bSearchPanel = 1;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 0.1);
             EXPECT_EQ(v.m_dPeriodTo, 50.0);
         }},
        {"Esc on the search panel while a choice is pending keeps the range",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             phaseView(v);
             v.m_bSearchPanel = 1;
             // With m_nSearchRangeState at 2, Esc changes neither the range nor the state, so the
             // half-entered 0.4 survives.
             v.m_nSearchRangeState = 2;
             v.m_dPeriodFrom = 0.4;
             v.m_dPeriodFromSaved = 0.3;
             v.m_dPeriodToSaved = 0.6;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 0.4);
             EXPECT_EQ(v.m_dPeriodTo, 50.0);
             EXPECT_EQ(v.m_nSearchRangeState, 2);
         }},
        {"Esc in the phase view without the panel: one cycle, and the line goes",
         platform::VK_ESCAPE,
         Held::None,
         [](CPeriodView& v) {
             // In the phase view without the panel, Esc beeps once, sets two cycles back to one
             // and hides the cursor line.
             phaseView(v);
             v.m_nPhaseCycles = 2;
             v.m_bCursorLine = 1;
         },
         {{400, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_nPhaseCycles, 1);
             EXPECT_EQ(v.m_bCursorLine, 0);
         }},
        {"W without SuperWASP data only beeps",
         'W',
         Held::None,
         [](CPeriodView& v) {
             // Point 3 is switched off by its negative JD. Without m_bSrcSwasp, W only beeps and
             // leaves the point off.
             loadSmallCurve(v);
             v.m_dJD[3] = -v.m_dJD[3];
         },
         {{1200, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_LT(v.m_dJD[3], 0); }},
        {"W switches the points of the chosen camera on again",
         'W',
         Held::None,
         [](CPeriodView& v) {
             // Points 3 to 5 are switched off; 3 and 5 belong to camera 7 and point 4 to camera 2,
             // so W turns on only 3 and 5.
             loadSmallCurve(v);
             v.m_bSrcSwasp = 1;
             v.m_nSelCamera = 7;
             for (int i : {3, 4, 5}) v.m_dJD[i] = -v.m_dJD[i];
             v.m_nCamera[3] = v.m_nCamera[5] = 7;
             v.m_nCamera[4] = 2;
         },
         {{1200, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_GT(v.m_dJD[3], 0);
             EXPECT_LT(v.m_dJD[4], 0) << "another camera";
             EXPECT_GT(v.m_dJD[5], 0);
         }},
        {"P in the light curve searches the period",
         'P',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // From the light curve, P moves to the phase view with the coloured fold and finds a
             // period at or above 0.1.
             EXPECT_EQ(v.m_bPhaseView, 1);
             EXPECT_EQ(v.m_bColouredFold, 1);
             EXPECT_GE(v.m_dBestPeriod, 0.1);
         }},
        {"P in the phase view searches the period",
         'P',
         Held::None,
         [](CPeriodView& v) {
             loadSmallCurve(v);
             phaseView(v);
         },
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_GE(v.m_dBestPeriod, 0.1); }},
        {"P in the O-C view runs the O-C period search",
         'P',
         Held::None,
         ocView,
         {},
         {""},
         [](CPeriodView& v, OrvaneWindow& o) {
             // With no O-C entries, the search reports an empty window in a message with an empty
             // caption and does not enter the phase view.
             EXPECT_TRUE(shown(o, "Im Zeitfenster liegt kein O-C-Wert"));
             EXPECT_EQ(v.m_bPhaseView, 0);
         }},
        {"1 searches 0.05 to 0.25 days",
         '1',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // The stored lower bound equals 0.05f widened to double, not the double 0.05; the
             // same holds for 9.9f below.
             EXPECT_EQ(v.m_dPeriodFrom, static_cast<double>(0.05f));
             EXPECT_EQ(v.m_dPeriodTo, 0.25);
             EXPECT_LE(v.m_dBestPeriod, 0.25);
         }},
        {"2 searches 0.25 to 1 day",
         '2',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 0.25);
             EXPECT_EQ(v.m_dPeriodTo, 1.0);
             // The digit keys search without averaging the points, unlike Ctrl+2, which halves 40
             // points to 20.
             EXPECT_EQ(v.m_nPoints, 40) << "no averaging";
         }},
        {"3 searches 1 to 9.9 days",
         '3',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 1.0);
             EXPECT_EQ(v.m_dPeriodTo, static_cast<double>(9.9f));
         }},
        {"4 searches 10 to 100 days",
         '4',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 10.0);
             EXPECT_EQ(v.m_dPeriodTo, 100.0);
         }},
        {"5 searches 100 to 1000 days",
         '5',
         Held::None,
         loadSmallCurve,
         {{1500, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_dPeriodFrom, 100.0);
             EXPECT_EQ(v.m_dPeriodTo, 1000.0);
         }},
        {"Ctrl+1 does nothing",
         '1',
         Held::Ctrl,
         loadSmallCurve,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // Ctrl+1 leaves the range, the view and the point count at their starting values.
             EXPECT_EQ(v.m_dPeriodFrom, 0.1);
             EXPECT_EQ(v.m_bLightCurveView, 1);
             EXPECT_EQ(v.m_nPoints, 40);
         }},
        {"Ctrl+2 averages pairs of points and searches nothing",
         '2',
         Held::Ctrl,
         loadSmallCurve,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_nPoints, 20);
             EXPECT_EQ(v.m_dPeriodFrom, 0.1);
             EXPECT_EQ(v.m_bLightCurveView, 1);
         }},
        {"I in the light curve shows the line",
         'I',
         Held::None,
         none,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_bCursorLine, 1);
             EXPECT_EQ(v.m_nProbeState, 0);
         }},
        {"I in the light curve hides a shown line",
         'I',
         Held::None,
         [](CPeriodView& v) { v.m_bCursorLine = 1; },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_bCursorLine, 0); }},
        {"I in the phase view starts the point information",
         'I',
         Held::None,
         phaseView,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_nProbeState, 1);
             EXPECT_EQ(v.m_bCursorLine, 0);
         }},
        {"I in the phase view ends the point information",
         'I',
         Held::None,
         [](CPeriodView& v) {
             phaseView(v);
             v.m_nProbeState = 2;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_nProbeState, 0); }},
        {"J switches the clock labels",
         'J',
         Held::None,
         none,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_bClockLabels, 0); }},
        {"C continues the Fourier fit",
         'C',
         Held::None,
         none,
         {},
         {"Abbruch Fourier"},
         [](CPeriodView&, OrvaneWindow&) {}},
        {"R reads the result file again",
         'R',
         Held::None,
         [](CPeriodView& v) { v.m_strDataFile[0] = "/nowhere/Result_x.txt"; },
         {},
         {""},
         [](CPeriodView&, OrvaneWindow& o) { EXPECT_TRUE(shown(o, "File existiert nicht")); }},
        {"T puts the picture name on the clipboard",
         'T',
         Held::None,
         none,
         {{600, 800}},
         {"Hinweis"},
         [](CPeriodView&, OrvaneWindow& o) {
             // T copies this fixed name pattern and shows a "Hinweis" message with a beep.
             EXPECT_EQ(o.host.clipboardText(), "STB_Sternname_JDhel_Bem_Kürzel.jpg");
         }},
        {"N steps through the extrema found in Kepler data",
         'N',
         Held::None,
         [](CPeriodView& v) {
             // With two minima found, N steps m_nMinShown from 0 to 1 and takes entry 1's JD as
             // m_dJDMinimumHel.
             v.m_bSrcKepler = 1;
             v.m_nMinFound = 2;
             v.m_dFoundMinJD[1] = 2455000.25;
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_nMinShown, 1);
             EXPECT_EQ(v.m_dJDMinimumHel, 2455000.25);
         }},
        {"N with Kepler data but no extremum found does nothing",
         'N',
         Held::None,
         [](CPeriodView& v) { v.m_bSrcKepler = 1; },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_nMinShown, 0); }},
        {"N with Kepler data in MACHO mode runs both",
         'N',
         Held::None,
         [](CPeriodView& v) {
             // MACHO mode adds a "MACHO Datei" message, and N still steps to maximum 1.
             v.m_bSrcKepler = 1;
             v.m_nSrcMacho = 1;
             v.m_nMaxFound = 1;
             v.m_dFoundMaxJD[1] = 2455000.5;
         },
         {},
         {"MACHO Datei"},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_dJDMaximumHel, 2455000.5); }},
        {"V in MACHO mode steps to the next variable",
         'V',
         Held::None,
         [](CPeriodView& v) {
             // In MACHO mode V moves m_iStar to 1. Outside it, with the same four stars, V moves
             // m_iStar to 2.
             v.m_nSrcMacho = 1;
             v.m_nStars = 4;
         },
         {},
         {"MACHO Datei"},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_iStar, 1); }},
        {"V outside MACHO mode shows the next comparison star",
         'V',
         Held::None,
         [](CPeriodView& v) { v.m_nStars = 4; },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_iStar, 2); }},
        {"Space stops a search",
         platform::VK_SPACE,
         Held::None,
         none,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_bStopSearch, 1); }},
        {"X in MACHO mode offers to save the star",
         'X',
         Held::None,
         [](CPeriodView& v) { v.m_nSrcMacho = 1; },
         {{600, 800}, {500, 200}},
         {"DumpStar_1.txt", "Hinweis", "print in file"},
         [](CPeriodView&, OrvaneWindow&) {}},
        {"X outside MACHO mode does nothing", 'X', Held::None, none, {}, {}, [](CPeriodView&, OrvaneWindow&) {}},

        // ---- with Shift ----
        {"Shift+A reads the next ASAS curve (its dialog cancelled, which says nothing)",
         'A',
         Held::Shift,
         none,
         {},
         {},
         [](CPeriodView& v, OrvaneWindow& o) {
             // Shift+A opens exactly one file dialog, its cancel produces no message, and no
             // cut-out begins.
             EXPECT_EQ(o.host.fileDialogs().size(), 1u);
             EXPECT_EQ(v.m_bCutOutMode, 0);
         }},
        {"Shift+D arms the time distance",
         'D',
         Held::Shift,
         none,
         {{200, 300}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // Shift+D and plain D arm different states, and each leaves the other's flag at 0.
             EXPECT_EQ(v.m_nMeasureState, 1);
             EXPECT_EQ(v.m_bSwaspKillMode, 0);
         }},
        {"Shift+S beeps and opens the light-curve settings",
         'S',
         Held::Shift,
         none,
         {{200, 200}},
         {"Warnung Filter"},
         [](CPeriodView& v, OrvaneWindow& o) {
             // One dialog runs after the "Warnung Filter" message. Unlike plain S, the error range
             // stays unarmed.
             EXPECT_EQ(o.host.dialogsRun().size(), 1u);
             EXPECT_EQ(v.m_nErrorRangeState, 0);
         }},
        {"Shift+G looks the name up in GCVS and VSX",
         'G',
         Held::Shift,
         none,
         {},
         {"Abbruch", "Abbruch"},
         [](CPeriodView&, OrvaneWindow& o) { EXPECT_TRUE(shown(o, "vsx.dat")); }},
        {"Shift+L writes the LiKu2 report and shows it",
         'L',
         Held::Shift,
         loadSmallCurve,
         {{800, 500}},
         {"LiKu2-Report"},
         [](CPeriodView& v, OrvaneWindow& o) {
             // Shift+L starts one process to show the report, while plain L below writes it
             // without starting any.
             EXPECT_EQ(o.host.processes().size(), 1u);
             EXPECT_EQ(v.m_bLightCurveView, 1);
         }},
        {"Shift+U asks for new pier-flip parameters",
         'U',
         Held::Shift,
         [](CPeriodView& v) {
             // Shift+U resets the shift to 0 and the scale to 1 before asking, whereas plain U
             // keeps both.
             v.m_fPierFlipShift = 0.5f;
             v.m_fMagScale = 0.9f;
         },
         {},
         {"PierFlip-Korrektur Warnung"},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_fPierFlipShift, 0);
             EXPECT_EQ(v.m_fMagScale, 1.0f);
         }},

        // ---- without Shift ----
        {"G looks the survey coordinates up in the GCVS",
         'G',
         Held::None,
         none,
         {},
         {"Abbruch GCVS-Stern-Suche für ASAS-Sterne"},
         [](CPeriodView&, OrvaneWindow&) {}},
        {"L in the light curve writes the LiKu2 report without showing it",
         'L',
         Held::None,
         loadSmallCurve,
         {{800, 500}},
         {"LiKu2-Report"},
         [](CPeriodView&, OrvaneWindow& o) { EXPECT_TRUE(o.host.processes().empty()); }},
        {"L elsewhere shows the light curve",
         'L',
         Held::None,
         [](CPeriodView& v) {
             loadSmallCurve(v);
             phaseView(v);
         },
         {},
         {},
         [](CPeriodView& v, OrvaneWindow& o) {
             // Outside the light curve, L only switches back to it, with no beep, message or
             // process.
             EXPECT_EQ(v.m_bLightCurveView, 1);
             EXPECT_EQ(v.m_bPhaseView, 0);
             EXPECT_TRUE(o.host.processes().empty());
         }},
        {"A in the light curve starts a cut-out",
         'A',
         Held::None,
         none,
         {{350, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_bCutOutMode, 1);
             EXPECT_EQ(v.m_nSearchRangeState, 0);
         }},
        {"A in the light curve with a stale search panel starts both",
         'A',
         Held::None,
         [](CPeriodView& v) { v.m_bSearchPanel = 1; },
         {{350, 100}, {150, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // With m_bSearchPanel left set in the light curve, A both starts the cut-out and arms
             // the search range, and beeps once for each.
             EXPECT_EQ(v.m_bCutOutMode, 1);
             EXPECT_EQ(v.m_nSearchRangeState, 1);
         }},
        {"A on the search panel arms a new search range",
         'A',
         Held::None,
         [](CPeriodView& v) {
             phaseView(v);
             v.m_bSearchPanel = 1;
         },
         {{150, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // On the search panel, A arms the range, sets one phase cycle and starts no cut-out.
             EXPECT_EQ(v.m_nSearchRangeState, 1);
             EXPECT_EQ(v.m_nPhaseCycles, 1);
             EXPECT_EQ(v.m_bCutOutMode, 0);
         }},
        {"A in the O-C view arms the window choice",
         'A',
         Held::None,
         ocView,
         {{300, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             // In the O-C view, A arms the window choice instead of a cut-out.
             EXPECT_EQ(v.m_nOCClickState, 1);
             EXPECT_EQ(v.m_bCutOutMode, 0);
         }},
        {"A in the phase view without the panel switches the cycles",
         'A',
         Held::None,
         phaseView,
         {{300, 100}},
         {},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_nPhaseCycles, 2); }},
        {"D arms the SuperWASP camera switch",
         'D',
         Held::None,
         none,
         {{1200, 200}},
         {},
         [](CPeriodView& v, OrvaneWindow&) {
             EXPECT_EQ(v.m_bSwaspKillMode, 1);
             EXPECT_EQ(v.m_nMeasureState, 0);
         }},
        {"S arms the error range",
         'S',
         Held::None,
         none,
         {},
         {"Fehlerbereich festlegen"},
         [](CPeriodView& v, OrvaneWindow& o) {
             // S gives its instructions in a message and opens no dialog.
             EXPECT_EQ(v.m_nErrorRangeState, 1);
             EXPECT_TRUE(shown(o, "1. Linke Maustaste, Linke Grenze\n2. Linke Maustaste, Rechte Grenze"));
             EXPECT_TRUE(o.host.dialogsRun().empty());
         }},
        {"U corrects the pier flip downwards",
         'U',
         Held::None,
         [](CPeriodView& v) { v.m_fPierFlipShift = 0.5f; },
         {{900, 50}},
         {"PierFlip-Korrektur Warnung"},
         [](CPeriodView& v, OrvaneWindow&) { EXPECT_EQ(v.m_fPierFlipShift, 0.5f) << "parameters kept"; }},
        {"Z corrects the pier flip upwards",
         'Z',
         Held::None,
         none,
         {{800, 50}},
         {"PierFlip-Korrektur Warnung"},
         [](CPeriodView&, OrvaneWindow&) {}},
    };
    // A fresh window per case keeps one key's state from reaching the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        // Files written relative to the current folder land in the test's own folder.
        orvane.host.setCurrentFolder(orvane.folder.path());
        CPeriodView& v = orvane.view();
        c.setup(v);
        // Records are cleared after setup, so only what the key press causes is compared.
        orvane.host.clearRecords();
        press(orvane, c.key, c.held);
        // Beeps and captions are compared whole, so an extra beep or message fails the case.
        EXPECT_EQ(orvane.host.beeps(), c.beeps);
        EXPECT_EQ(captions(orvane), c.captions) << texts(orvane);
        c.check(v, orvane);
    }
}

// Both M and Shift+M write one *MiniMax.txt and one *_report.txt into the folder. Only Shift+M
// starts two processes to show them, in that order.
TEST(Keys, MinimaxKeysWriteBothReportsAndShowThemOnlyWithShift) {
    for (Held held : {Held::None, Held::Shift}) {
        SCOPED_TRACE(held == Held::Shift ? "M" : "m");
        OrvaneWindow orvane(std::string(), true);
        orvane.host.setCurrentFolder(orvane.folder.path());
        CPeriodView& v = orvane.view();
        loadSmallCurve(v);
        v.m_strStarName = "And V0425";
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "V");
        v.m_strDefaultDir = orvane.folder.path() + "Result_x.txt";
        v.m_nExtremaMin = 1;
        v.m_dJDMinimum = 2460001.2;
        v.m_dJDMinimumHel = 2460001.2035;
        v.m_fMinMag[0] = 12.3f;
        press(orvane, 'M', held);
        EXPECT_EQ(platform::findFiles(orvane.folder.path(), "*MiniMax.txt").size(), 1u) << texts(orvane);
        EXPECT_EQ(platform::findFiles(orvane.folder.path(), "*_report.txt").size(), 1u);
        std::vector<std::string> shownFiles;
        for (const auto& p : orvane.host.processes()) shownFiles.push_back(platform::fileNameOf(p.arguments.at(0)));
        // In the MiniMax name, 60001.203 is the heliocentric minimum 2460001.2035 less 2400000 at
        // three decimals, and the star name's blank becomes "_".
        const std::vector<std::string> both = {"And_V0425_60001.203_V_ABC_N__MiniMax.txt",
                                               "And_V0425_60000_ABC_report.txt"};
        EXPECT_EQ(shownFiles, held == Held::Shift ? both : std::vector<std::string>{});
    }
}

// F1 arms help mode, so the next Shift+S opens the settings help file as a process instead of the
// dialog. It also clears help mode and adds its beep after F1's.
TEST(Keys, HelpModeThenShiftSOpensTheSettingsHelpInsteadOfTheDialog) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    press(orvane, platform::VK_F1);
    press(orvane, 'S', Held::Shift);
    EXPECT_EQ(v.m_bHelpMode, 0);
    EXPECT_TRUE(orvane.host.dialogsRun().empty());
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].arguments,
              std::vector<std::string>{orvane.folder.path() + "Help/Hilfe_Settings.rtf"});
    EXPECT_EQ(orvane.host.beeps(), (Beeps{{1200, 200}, {200, 200}}));
    // The next Shift+S runs the dialog.
    orvane.host.allowUnscripted(true);
    press(orvane, 'S', Held::Shift);
    EXPECT_EQ(orvane.host.dialogsRun().size(), 1u);
}

// Keys that only arm a state leave the host's repaint count unchanged. Each case uses a fresh
// window.
TEST(Keys, KeysThatOnlyArmAStateAskForNoRepaint) {
    struct Case {
        const char* name;
        unsigned key;
        Held held;
        void (*setup)(CPeriodView&);
    };
    const Case cases[] = {
        {"A: cut-out", 'A', Held::None, [](CPeriodView&) {}},
        {"A: search range", 'A', Held::None,
         [](CPeriodView& v) {
             phaseView(v);
             v.m_bSearchPanel = 1;
         }},
        {"A: O-C window", 'A', Held::None, ocView},
        {"D", 'D', Held::None, [](CPeriodView&) {}},
        {"Shift+D", 'D', Held::Shift, [](CPeriodView&) {}},
        {"S", 'S', Held::None, [](CPeriodView&) {}},
        {"I: line on", 'I', Held::None, [](CPeriodView&) {}},
        {"I: point information on", 'I', Held::None, phaseView},
        {"+", platform::VK_OEM_PLUS, Held::None, [](CPeriodView&) {}},
        {"Space", platform::VK_SPACE, Held::None, [](CPeriodView&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        c.setup(orvane.view());
        // The count is taken after setup, so only a repaint the key itself asks for would fail the
        // case.
        const int before = orvane.host.repaintCount();
        press(orvane, c.key, c.held);
        EXPECT_EQ(orvane.host.repaintCount(), before);
    }
}

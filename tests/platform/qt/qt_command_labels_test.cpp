/*
 * Checks how toolbar buttons get their label and tooltip from the menus and strings built by
 * resources(). menuTextOf searches every menu, including nested popups and past separator lines.
 * It returns the item text without its accelerator ampersand, with a doubled ampersand made
 * single, and without the part after the tab. buttonLabel prefers an entry in buttonLabels, then
 * the menu text, then the prompt string, keeping at most six characters. It ends at a middle dot,
 * never an empty text or the number. buttonTooltip prefers the string's text after its newline,
 * then the whole string, then the menu text.
 */
#include "platform/qt/qt_command_labels.h"

#include <gtest/gtest.h>

#include "orvane/app/command_ids.h"

namespace {

using platform::MenuItem;

// Real commands of orvane serve as examples: one in a nested popup with a prompt, one whose menu text has an
// escaped ampersand, and a toolbar button without menu item.
constexpr int kFourierCommand = orvane::kFourierApproximation;
constexpr int kEscapedCommand = orvane::kOpenMacho;
constexpr int kBareButton = orvane::kUnusedPeriodButton;

// Menu 129 opens with a separator and hides the Fourier item one popup deeper, so a flat search of
// the top level would not find it.
platform::Resources resources() {
    platform::Resources r;
    r.menus[128] = {MenuItem::popup("&Datei", {MenuItem::command(platform::ID_FILE_OPEN, "Ö&ffnen...\tStrg+O")})};
    const MenuItem fourier = MenuItem::command(kFourierCommand, "&Fourier Approximation   Taste 'f'");
    r.menus[129] = {MenuItem::popup(
        "&Licht", {MenuItem::line(), MenuItem::popup("Sub", {fourier}), MenuItem::command(kEscapedCommand, "R&&D")})};
    r.strings[kFourierCommand] = "Berechnung startet\nFourier";
    r.strings[platform::ID_FILE_OPEN] = "Öffnet eine Datei";
    return r;
}

TEST(QtCommandLabels, ButtonTextsComeFromMenusAndStrings) {
    platform::Resources r = resources();
    EXPECT_EQ(platform::menuTextOf(r, platform::ID_FILE_OPEN), "Öffnen...");
    EXPECT_EQ(platform::menuTextOf(r, kFourierCommand), "Fourier Approximation   Taste 'f'")
        << "found in a nested popup";
    EXPECT_EQ(platform::menuTextOf(r, kEscapedCommand), "R&D");
    // An id that no menu holds gives the empty string rather than an error.
    EXPECT_EQ(platform::menuTextOf(r, 1), "");

    // "Öffnen..." keeps its first six characters, counted as characters, not bytes, so the dots go
    // and the umlaut stays one letter.
    EXPECT_EQ(platform::buttonLabel(r, platform::ID_FILE_OPEN), "Öffnen") << "six characters, the umlaut whole";
    EXPECT_EQ(platform::buttonLabel(r, kFourierCommand), "Fourie");
    EXPECT_EQ(platform::buttonLabel(r, kBareButton), "\u00B7") << "no menu item, no prompt: never the bare number";
    // "Periode halbieren" gives "Period": the first word, cut to six characters.
    r.strings[kBareButton] = "Periode halbieren";
    EXPECT_EQ(platform::buttonLabel(r, kBareButton), "Period") << "the prompt's first word";
    r.buttonLabels[kBareButton] = "P/2";
    r.buttonLabels[platform::ID_FILE_OPEN] = "Open";
    EXPECT_EQ(platform::buttonLabel(r, kBareButton), "P/2");
    EXPECT_EQ(platform::buttonLabel(r, platform::ID_FILE_OPEN), "Open") << "an own label before the menu text";

    EXPECT_EQ(platform::buttonTooltip(r, kFourierCommand), "Fourier");
    EXPECT_EQ(platform::buttonTooltip(r, platform::ID_FILE_OPEN), "Öffnet eine Datei");
    EXPECT_EQ(platform::buttonTooltip(r, kEscapedCommand), "R&D");
}

} // namespace

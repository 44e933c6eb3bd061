#include "platform/qt/qt_command_labels.h"

#include <gtest/gtest.h>

namespace {

using platform::MenuItem;

platform::Resources resources() {
    platform::Resources r;
    r.menus[128] = {MenuItem::popup("&Datei", {MenuItem::command(57601, "Ö&ffnen...\tStrg+O")})};
    const MenuItem fourier = MenuItem::command(32813, "&Fourier Approximation   Taste 'f'");
    r.menus[129] = {MenuItem::popup(
        "&Licht", {MenuItem::line(), MenuItem::popup("Sub", {fourier}), MenuItem::command(32900, "R&&D")})};
    r.strings[32813] = "Berechnung startet\nFourier";
    r.strings[57601] = "Öffnet eine Datei";
    return r;
}

TEST(QtCommandLabels, ButtonTextsComeFromMenusAndStrings) {
    platform::Resources r = resources();
    EXPECT_EQ(platform::menuTextOf(r, 57601), "Öffnen...");
    EXPECT_EQ(platform::menuTextOf(r, 32813), "Fourier Approximation   Taste 'f'") << "found in a nested popup";
    EXPECT_EQ(platform::menuTextOf(r, 32900), "R&D");
    EXPECT_EQ(platform::menuTextOf(r, 1), "");

    EXPECT_EQ(platform::buttonLabel(r, 57601), "Öffnen") << "six characters, the umlaut whole";
    EXPECT_EQ(platform::buttonLabel(r, 32813), "Fourie");
    EXPECT_EQ(platform::buttonLabel(r, 32857), "\u00B7") << "no menu item, no prompt: never the bare number";
    r.strings[32857] = "Periode halbieren";
    EXPECT_EQ(platform::buttonLabel(r, 32857), "Period") << "the prompt's first word";
    r.buttonLabels[32857] = "P/2";
    r.buttonLabels[57601] = "Open";
    EXPECT_EQ(platform::buttonLabel(r, 32857), "P/2");
    EXPECT_EQ(platform::buttonLabel(r, 57601), "Open") << "an own label before the menu text";

    EXPECT_EQ(platform::buttonTooltip(r, 32813), "Fourier");
    EXPECT_EQ(platform::buttonTooltip(r, 57601), "Öffnet eine Datei");
    EXPECT_EQ(platform::buttonTooltip(r, 32900), "R&D");
}

}  // namespace

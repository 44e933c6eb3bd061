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
    const platform::Resources r = resources();
    EXPECT_EQ(platform::menuTextOf(r, 57601), "Öffnen...");
    EXPECT_EQ(platform::menuTextOf(r, 32813), "Fourier Approximation   Taste 'f'") << "found in a nested popup";
    EXPECT_EQ(platform::menuTextOf(r, 32900), "R&D");
    EXPECT_EQ(platform::menuTextOf(r, 1), "");

    EXPECT_EQ(platform::buttonLabel(r, 57601), "Öffnen") << "six characters, the umlaut whole";
    EXPECT_EQ(platform::buttonLabel(r, 32813), "Fourie");
    EXPECT_EQ(platform::buttonLabel(r, 32857), "32857") << "no menu item";
    platform::Resources own = r;
    own.buttonLabels[32813] = "Fourier +";
    EXPECT_EQ(platform::buttonLabel(own, 32813), "Fourier +") << "a label of its own wins over the menu text";

    EXPECT_EQ(platform::buttonTooltip(r, 32813), "Fourier");
    EXPECT_EQ(platform::buttonTooltip(r, 57601), "Öffnet eine Datei");
    EXPECT_EQ(platform::buttonTooltip(r, 32900), "R&D");
}

}  // namespace
